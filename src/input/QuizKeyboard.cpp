#include "input/QuizKeyboard.h"

#include "engine/core/Engine.h"
#include "engine/platform/Devices.h"
#include "engine/ui/InputField.h"
#include "game/DataBase.h"
#include "game/InspectRef.h"
#include "quiz/MathGameScript.h"

namespace orbel {

void QuizKeyboard::Start() {
  if (!quiz && DataBase::instance != nullptr)
    quiz = DataBase::instance->mathGame;
}

bool QuizKeyboard::QuizOpen() const {
  return quiz && quiz->isActiveAndEnabled();
}

void QuizKeyboard::Update() {
  if (QuizOpen() && engine().devices().GetKeyDown(eng::KeyCode::kReturn))
    quiz->Check();
}

void QuizKeyboard::LateUpdate() {
  if (!QuizOpen() || !quiz->playerAnswer)
    return;
  // Enter, or a click beside the field, ends its edit; the quiz has nothing else to type in.
  eng::InputField& field = *quiz->playerAnswer;
  if (!field.isFocused())
    field.ActivateInputField();
}

void QuizKeyboard::Inspect(eng::FieldSink& sink) const {
  sink.Reference("quiz", InspectTarget(quiz));
}

}  // namespace orbel
