#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"
#include "input/KeyBindings.h"

namespace orbel {

class GameControllerScript;

/// Keyboard, mouse and gamepad play. Feeds the input manager the same names the on-screen
/// controls feed, so game code cannot tell them apart:
///
/// - Buttons: through `InputManager::SetButton`, as a `UIButton` reports a finger, so the
///   manager gives them the same one-frame down and up edges. While any input bound to a
///   virtual button is held, the button is reported held every frame (a finger lifting off an
///   on-screen button of that name does not release it); when the last one lets go, the release
///   is reported once. A tap inside one frame counts as a press; a wheel notch bound to a button
///   is a press of one frame.
/// - Item bar: "Slot 1".."Slot 3" call `SelectSlot(0..2)`, "Next Item" / "Previous Item"
///   `IncreaseItemSelection` / `DecreaseItemSelection`, once per press or wheel notch. Not while
///   the quiz is open.
/// - Axes "Horizontal", "Vertical" and "Mouse X" come from the engine's device axes of the same
///   names (WASD/arrows and the left stick; mouse motion while the pointer is locked and the
///   right stick). "Mouse X" is fed only in plain play (see `PointerLock::Playing`), so the
///   right stick does not turn the player while paused, in the quiz or in a game over.
///
/// Who writes an axis, per frame, so that nothing fights:
///   1. An active `Joystick2` that reads the device axis of that name, or an active
///      `AxisController` for it, reads the keys and sticks itself: this component leaves the
///      axis to it.
///   2. Otherwise, while the device axis is non-zero, this component writes it.
///   3. In the first frame it is back at zero, this component writes 0 once to let go - unless
///      an active on-screen touch control (`SwipeLook`, `SwipeInput`, `AxisControllerUIButton`,
///      a `Joystick2` without a device axis) feeds that axis: then its value stands.
///   4. Otherwise it writes nothing, and the touch controls' values stand.
/// The on-screen controls are looked for once a second (shown or hidden), so one made later
/// counts within a second. While a text field has the focus, the walking axes read 0 here.
/// Touch controls that write every frame (a `SwipeLook` with no finger writes 0) would still
/// overwrite rule 2 depending on update order; `TouchControlsSwitch` hides the on-screen
/// controls as soon as the keyboard, mouse or gamepad is used, which ends that overlap.
///
/// Typing: while a text field has the keyboard focus (the quiz's answer), keyboard keys drive
/// nothing here (digits are answers, not slots). Mouse buttons drive their bindings only while
/// the pointer is locked: a click on a free pointer is a click on the UI.
///
/// The bindings are read at first run from `bindingsFile` under the data folder, which is
/// written with the defaults when it is not there (see `KeyBindings`).
class DesktopInput : public eng::Component, public eng::Inspectable {
 public:
  /// The bindings file, under the data folder.
  std::string bindingsFile = std::string(KeyBindings::kDefaultFile);
  /// Receives the item-bar commands; left empty, the scene registry's at first run.
  eng::Ref<GameControllerScript> gc;
  /// Multiplies "Mouse X" as the device gives it (0.1 per pixel of mouse motion, the right
  /// stick at its turn rate).
  float lookScale = 1.0f;
  /// [0..1) stick deflection that still reads as rest (worn sticks never centre exactly).
  float stickDeadZone = 0.2f;
  /// Problems found in the bindings file at first run, each "<file>:<line>: <message>".
  /// (Listed by `Inspect` as "bindingProblems[i]", after the bindings in use as
  /// "bindings.<action>", e.g. "bindings.Jump": "Space, GamepadB".)
  std::vector<std::string> bindingProblems;

  const KeyBindings& bindings() const { return bindings_; }
  /// Replaces the bindings in use (a settings screen, a test); held buttons are let go first.
  void SetBindings(KeyBindings bindings);

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  /// Who else feeds an axis.
  enum class AxisOwner {
    kNone,
    kReadsDevices,  ///< a control that reads the same keys and sticks itself
    kTouch,         ///< an on-screen control that writes its own value
  };
  struct AxisFeed {
    std::string_view name;
    bool wrote = false;  // the axis holds a non-zero value this component wrote
  };

  /// Whether a key drives anything now: mouse buttons only while the pointer is locked,
  /// keyboard keys only while no text field has the focus, gamepad buttons always.
  bool Live(eng::KeyCode key) const;
  /// Whether `input` is held now (or was tapped within this frame).
  bool Held(const KeyBindings::Input& input, int wheelSteps) const;
  /// How many times `input` was pressed this frame: a key's down edge, or wheel notches.
  int Presses(const KeyBindings::Input& input, int wheelSteps) const;
  int PressesOf(std::string_view action, int wheelSteps) const;
  /// Whole wheel notches this frame (+ away from the player), keeping fractions of a
  /// high-resolution wheel for later frames.
  int TakeWheelSteps();
  void FeedButtons(int wheelSteps);
  void FeedItemBar(GameControllerScript* controller, int wheelSteps);
  void FeedAxes(const GameControllerScript* controller);
  /// The device value this component would write to the axis; 0 at rest.
  float DeviceValue(std::string_view axis, const GameControllerScript* controller) const;
  /// Who else feeds `axis` this frame, among the on-screen controls last found.
  AxisOwner OwnerOf(std::string_view axis);
  static AxisOwner OwnerOf(const eng::Component& control, std::string_view axis);
  /// Looks for the scene's on-screen controls, shown or hidden.
  void FindControls();
  void ReleaseEverything();
  GameControllerScript* Controller();

  KeyBindings bindings_ = KeyBindings::Defaults();
  std::array<bool, 7> buttonHeld_{};  // by position in KeyBindings::Actions()
  std::array<AxisFeed, 3> axes_{{{"Horizontal"}, {"Vertical"}, {"Mouse X"}}};
  float wheelRest_ = 0.0f;
  // The on-screen controls, looked for again every second of real time: a scan of the whole
  // scene is too dear for every frame.
  std::vector<eng::Ref<eng::Component>> controls_;
  double controlsFoundAt_ = -1.0;  // [seconds, real time]; -1 before the first look
};

}  // namespace orbel
