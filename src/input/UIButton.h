#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/platform/KeyCode.h"

namespace orbel {

/// An on-screen button that holds a named virtual button while a finger is on it. It is what
/// feeds the game's buttons ("Run", "Action", "Pause"...). It reads no key: `key` only names
/// the button when `btnName` is empty. The held state lives in the input manager.
class UIButton : public eng::Component, public eng::Inspectable {
 public:
  /// Names the button ("Space" for kSpace, "None" for kNone) when `btnName` is empty.
  eng::KeyCode key = eng::KeyCode::kNone;
  /// The virtual button fed.
  std::string btnName;

  /// Reports the button as held this frame.
  void Down();
  /// Reports the button as released this frame.
  void Up();

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  // A button hidden or switched off under a finger never hears that finger lift; it lets go
  // itself so the virtual button does not stay held (a "Run" stuck on).
  bool held_ = false;
};

}  // namespace orbel
