#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace orbel {

/// The one registry of named virtual axes and buttons. On-screen controls register names and
/// write values; game code reads them by name through `Instance()`.
///
/// An axis holds exactly the last value written to it (no clamping, dead zone or smoothing) and
/// a write is visible at once. A button holds the last state reported to it, but reports are
/// gathered during the frame and applied at the end of it: a press reported in frame N reads as
/// held from frame N+1 on, and as down in frame N+1 only. Within one frame a single true report
/// for a name wins over any number of false ones. Unregistered names read 0/false and writes to
/// them are ignored. Reads never allocate.
class InputManager : public eng::Component, public eng::Inspectable {
 public:
  /// A control's handle on one axis. Creating it registers the name with the current manager;
  /// every operation goes through `Instance()`, so it keeps working after the manager is
  /// replaced (the replacement only knows the names registered with it).
  class Axis {
   public:
    /// An unbound handle: registers nothing; reads 0 and its writes are ignored unless some
    /// control registers the empty name.
    Axis() = default;
    explicit Axis(std::string axisName);

    float Get() const;
    void Set(float value) const;
    /// Adds `delta` to the current value.
    void Update(float delta) const;
    const std::string& axisName() const { return name; }

   private:
    std::string name;
  };

  /// A control's handle on one button; see `Axis`.
  class Button {
   public:
    /// An unbound handle: registers nothing.
    Button() = default;
    explicit Button(std::string buttonName);

    bool Get() const;
    void Set(bool value) const;
    const std::string& buttonName() const { return name; }

   private:
    std::string name;
  };

  /// Registered axis names; a scene may fill this in advance.
  std::vector<std::string> axes;
  /// Axis values; entry i belongs to `axes[i]` (may be longer than `axes`).
  std::vector<float> values;
  /// Registered button names; a scene may fill this in advance.
  std::vector<std::string> buttons;
  /// Held state; entry i belongs to `buttons[i]`.
  std::vector<bool> buttonsStates;
  /// Down edge: the button went down at the end of the previous frame.
  std::vector<bool> buttonsDown;

  /// The manager in use: the recorded one if it lives, else the first one found in the loaded
  /// scenes, else a new object "InputManager" carrying a fresh manager. Needs a current engine.
  static InputManager& Instance();

  void AddAxis(std::string_view name);
  void SetAxis(std::string_view name, float v);
  /// 0 for an unregistered name.
  float GetAxis(std::string_view name);
  /// 0 when `id` is below 0 or not below the number of axis names.
  float GetAxis(int id);
  /// Position of the name in `axes`, or -1.
  int GetAxisId(std::string_view name) const;

  void AddButton(std::string_view name);
  /// Reports the state of a button for this frame; applied at the end of the frame.
  void SetButton(std::string_view name, bool v);
  bool GetButton(std::string_view name);
  /// True throughout the frame after the one in which a press was reported.
  bool GetButtonDown(std::string_view name);
  /// True throughout the frame after the one in which a release was reported.
  bool GetButtonUp(std::string_view name);
  /// Applies one reported state, setting the edges; the end-of-frame step uses this.
  void LateSetButton(std::string_view name, bool v);

  /// Reports not yet applied this frame.
  int pendingReportsForTest() const { return static_cast<int>(toSet.size()); }

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  static eng::Ref<InputManager> instance;

  /// Up edge: the button went up at the end of the previous frame.
  std::vector<bool> buttonsUp;
  /// Button states reported during the current frame and not yet applied.
  std::map<std::string, bool, std::less<>> toSet;

  int ButtonIndex(std::string_view name) const;
  void ExtendValues();
  void ExtendFlags();
  void EndOfFrame();
};

}  // namespace orbel
