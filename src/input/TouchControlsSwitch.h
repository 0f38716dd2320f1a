#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class Devices;
class GameObject;
}  // namespace eng

namespace orbel {

/// Shows the on-screen controls to a player who touches the screen and hides them from one who
/// plays with the keyboard, mouse or gamepad: any key or button press, mouse motion, wheel turn
/// or stick push beyond `stickThreshold` hides `controls`; the next touch shows them again. A
/// touch in the same frame as other input wins.
///
/// Put every on-screen control (joystick, swipe areas, buttons) under `controls`: hidden ones
/// stop writing the axes that `DesktopInput` feeds.
class TouchControlsSwitch : public eng::Component, public eng::Inspectable {
 public:
  /// The root of the on-screen controls, activated and deactivated as a whole.
  eng::Ref<eng::GameObject> controls;
  /// [0..1] stick or trigger travel that counts as using the gamepad.
  float stickThreshold = 0.5f;
  /// The controls are shown (touch is the input in use). Set it in the scene for the start.
  bool touchMode = true;

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool DesktopInputSeen(const eng::Devices& devices) const;
  void Apply();
};

}  // namespace orbel
