/*
 * Hides the assigned screen object when the button on the same object is clicked.
 */
#include "screens/BackButtonScript.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/InspectRef.h"

namespace orbel {

void BackButtonScript::Start() {
  button = gameObject().GetComponent<eng::Button>();
  if (button) {
    // The listener holds a checked reference instead of a bare this, so a click arriving after the
    // component is gone does nothing.
    eng::Ref<BackButtonScript> self(this);
    button->onClick.AddListener([self] {
      if (self)
        self->CloseScreen();
    });
  }
}

void BackButtonScript::CloseScreen() {
  if (screen)
    screen->SetActive(false);
}

void BackButtonScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("screen", InspectTarget(screen));
  sink.Reference("button", InspectTarget(button));
}

}  // namespace orbel
