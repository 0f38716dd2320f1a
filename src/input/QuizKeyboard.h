#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace orbel {

class MathGameScript;

/// Answers the quiz from the keyboard. While the quiz is open it keeps the keyboard focus on
/// the quiz's answer field, so typed text goes there (the engine routes typing and Backspace
/// to the focused field), and Return submits the answer through the quiz's `Check()` - the
/// same call its answer button makes. A scene that also wires the field's submit event to
/// `Check()` loses nothing: the quiz takes one answer per frame.
class QuizKeyboard : public eng::Component, public eng::Inspectable {
 public:
  /// The quiz; left empty, the scene registry's at first run.
  eng::Ref<MathGameScript> quiz;

  /// Whether the quiz is open (its object active and the component enabled).
  bool QuizOpen() const;

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;
  /// After the frame's updates, so a quiz opened in this frame takes the next frame's typing.
  void LateUpdate() override;
};

}  // namespace orbel
