#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace orbel {

class GameControllerScript;
class PauseMenuScript;

class Joystick2;
class SwipeLook;
class TouchControlsSwitch;

/// Shows the on-screen "Quit" button only while the game is paused, the one moment "Quit"
/// does anything, and hides the on-screen controls at the start of a headless run (see
/// `AddTouchControls`).
///
/// When the controls are hidden under a finger (a key pressed while the stick is held), the
/// stick and the swipe never hear that finger lift and would leave their last values in the
/// input manager: the player would walk or spin on by itself. This lets them go instead.
class SchoolTouchControls : public eng::Component, public eng::Inspectable {
 public:
  eng::Ref<GameControllerScript> gc;
  eng::Ref<eng::GameObject> quitButton;
  /// The pause menu, whose panels hide the quit button.
  eng::Ref<PauseMenuScript> pauseMenu;
  /// Shows and hides the on-screen controls.
  eng::Ref<TouchControlsSwitch> touchSwitch;
  eng::Ref<Joystick2> stick;
  eng::Ref<SwipeLook> look;

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  /// After the controller's step, so the button shows in the frame the pause begins.
  void LateUpdate() override;
};

/// A school's controls for every kind of player, added after the HUD is built:
///
/// - On a canvas of their own, above the HUD and below the quiz, under one root object
///   "TouchControls": the floating joystick (left; "Horizontal", "Vertical"), the swipe-look
///   zone (middle; "Mouse X"), the buttons "Run", "Action", "Jump", "Look Behind" and "Use"
///   (right), "Pause" (top right) and "Quit" (shown while paused), and touch targets over the
///   item bar's slots and arrows beside it. The HUD's `btnUse` becomes the "Use" button, so
///   the controller still shows it only while the selected slot holds an item.
/// - `DesktopInput` (keyboard, mouse, gamepad), `PointerLock`, `QuizKeyboard`, and
///   `TouchControlsSwitch`, which shows the root on a touch and hides it on other input.
///
/// Headless runs (scripts, tests) start with the on-screen controls hidden: they drive the
/// input manager in the controls' place, and shown controls would write their rest values over
/// it every frame. The first touch shows them, as it does in a window. (Decided at first run:
/// a window's device source is put in after the scene is built.)
void AddTouchControls(eng::Scene& scene, GameControllerScript& gc);

}  // namespace orbel
