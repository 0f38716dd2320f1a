/*
 * On start this hooks a click listener onto the Button of its own object, and a click then quits
 * the application.
 */
#include "screens/ExitButtonScript.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/InspectRef.h"

namespace orbel {

void ExitButtonScript::Start() {
  button = gameObject().GetComponent<eng::Button>();
  if (button) {
    // The listener captures a Ref rather than a bare this, and tests it before each call.
    eng::Ref<ExitButtonScript> self(this);
    button->onClick.AddListener([self] {
      if (self)
        self->ExitGame();
    });
  }
}

void ExitButtonScript::ExitGame() {
  engine().application().Quit();
}

void ExitButtonScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("button", InspectTarget(button));
}

}  // namespace orbel
