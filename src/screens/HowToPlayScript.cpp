/*
 * On start this hooks the object's own Button so that a click activates the screen object; nothing
 * here hides that screen again.
 */
#include "screens/HowToPlayScript.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/InspectRef.h"

namespace orbel {

void HowToPlayScript::Start() {
  button = gameObject().GetComponent<eng::Button>();
  if (button) {
    eng::Ref<HowToPlayScript> self(this);
    button->onClick.AddListener([self] {
      if (self)
        self->OpenScreen();
    });
  }
}

// Activating a screen that is already open changes nothing, and with no screen set the click is
// ignored.
void HowToPlayScript::OpenScreen() {
  if (screen)
    screen->SetActive(true);
}

void HowToPlayScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("screen", InspectTarget(screen));
  sink.Reference("button", InspectTarget(button));
}

}  // namespace orbel
