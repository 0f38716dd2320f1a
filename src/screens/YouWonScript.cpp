/*
 * Counts down and quits; Start must fill the delay first, since its initial zero would quit at
 * once.
 */
#include "screens/YouWonScript.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

namespace orbel {

void YouWonScript::Start() {
  delay = kShowSeconds;
}

void YouWonScript::Update() {
  delay -= engine().time().deltaTime();
  if (delay <= 0.0f)
    engine().application().Quit();
}

void YouWonScript::Inspect(eng::FieldSink& /*sink*/) const {}

}  // namespace orbel
