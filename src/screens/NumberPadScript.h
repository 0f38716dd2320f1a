#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class InputField;
}  // namespace eng

namespace orbel {

class TouchControlsSwitch;

/// The quiz's number pad for touch screens: digits, minus and delete type into the answer
/// field (its OK is the quiz's own button), so a phone needs no system keyboard. It shows
/// while the on-screen controls do, that is while the player plays by touch, and for a player
/// whose last key was a gamepad's (the d-pad then walks it, see `MenuNavigation`).
class NumberPadScript : public eng::Component, public eng::Inspectable {
 public:
  /// The answer field the keys type into.
  eng::Ref<eng::InputField> field;
  /// The pad's keys, shown and hidden together.
  eng::Ref<eng::GameObject> pad;

  /// Adds a digit ("0" to "9") at the end of the answer.
  void Type(const std::string& digit);
  /// Puts a minus in front of the answer, or takes it away.
  void ToggleMinus();
  /// Takes away the last character.
  void Delete();

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void LateUpdate() override;

 private:
  eng::Ref<TouchControlsSwitch> touch_;
  bool padInUse_ = false;
};

}  // namespace orbel
