#include "screens/StartButton.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Devices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/InspectRef.h"

namespace orbel {

void StartButton::Start() {
  button = gameObject().GetComponent<eng::Button>();
  if (button) {
    eng::Ref<StartButton> self(this);
    button->onClick.AddListener([self] {
      if (self)
        self->StartGame();
    });
  }
  // Coming back from the school the pointer may still be locked; the menu needs it.
  eng::Cursor& cursor = engine().devices().cursor();
  cursor.lockState = eng::CursorLockMode::kNone;
  cursor.visible = true;
}

void StartButton::StartGame() {
  const std::string fault = precheck ? precheck() : std::string();
  if (fault.empty()) {
    engine().scenes().LoadScene(kSchoolScene);
    return;
  }
  // A school built from a bad map cannot be played; the player sees why instead, and whoever
  // edits the map can fix it and press Start again.
  eng::log::Warning("'{}' is not loaded: {}", kSchoolScene, fault);
  if (problemLabel) {
    problemLabel->text = std::string(kProblemHeading) + "\n" + fault;
    problemLabel->gameObject().SetActive(true);
  }
}

void StartButton::Inspect(eng::FieldSink& sink) const {
  sink.Reference("button", InspectTarget(button));
  sink.Reference("problemLabel", InspectTarget(problemLabel));
}

}  // namespace orbel
