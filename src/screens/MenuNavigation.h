#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Selectable;
}  // namespace eng

namespace orbel {

class GameControllerScript;

/// Menus without a mouse: the arrow keys, Tab, the d-pad or the left stick move a visible mark
/// between the buttons and sliders on screen (only those not covered by a panel on top);
/// Return or the pad's A presses the marked button, left and right move a marked slider, and
/// Escape or B presses the screen's Back button where it has one. Nothing is marked until such
/// a key is used, so a mouse or touch player sees no mark. In the school it only works while
/// the game is paused (the rest of the time those keys play the game) and, for a gamepad
/// alone, in the quiz, where it walks the number pad and the OK button.
class MenuNavigation : public eng::Component, public eng::Inspectable {
 public:
  /// [0..1 of the range] a slider's step per press.
  static constexpr float kSliderStep = 0.05f;
  /// A stick pushed this far counts as a press of that direction.
  static constexpr float kStickPress = 0.6f;

  /// The school's controller, when in the school; null in the menus.
  eng::Ref<GameControllerScript> gc;

  /// The marked control's object, or null.
  eng::GameObject* selected() const;
  /// Moves the mark towards `direction` (screen pixels, +y up), as an arrow key does.
  void Move(glm::vec2 direction);
  /// The next control in reading order, as Tab does.
  void Next();
  /// Presses the marked button or, for `back`, the screen's Back button.
  void Press();
  void Back();

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  /// The controls a key can reach now, in reading order.
  std::vector<eng::Selectable*> Reachable() const;
  void Select(eng::Selectable* control);

  eng::Ref<eng::Selectable> selected_;
  eng::Ref<eng::GameObject> mark_;
  glm::vec2 stickWas_{0.0f};
};

}  // namespace orbel
