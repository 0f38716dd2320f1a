#include "screens/StartButton.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Devices.h"
#include "engine/ui/Button.h"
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
  engine().scenes().LoadScene(kSchoolScene);
}

void StartButton::Inspect(eng::FieldSink& sink) const {
  sink.Reference("button", InspectTarget(button));
}

}  // namespace orbel
