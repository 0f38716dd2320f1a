#include "input/UIButton.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventTrigger.h"
#include "input/InputManager.h"

namespace orbel {

void UIButton::Start() {
  if (btnName.empty())
    btnName = std::string(eng::KeyName(key));
  InputManager::Instance().AddButton(btnName);

  // The trigger may outlive this component (it is a separate component on the object).
  eng::Ref<UIButton> self(this);
  auto& trigger = gameObject().AddComponent<eng::EventTrigger>();
  trigger.AddListener(eng::EventTriggerType::kPointerDown, [self](eng::PointerEventData&) {
    if (UIButton* button = self.get())
      button->Down();
  });
  trigger.AddListener(eng::EventTriggerType::kPointerUp, [self](eng::PointerEventData&) {
    if (UIButton* button = self.get())
      button->Up();
  });
}

void UIButton::Down() {
  held_ = true;
  InputManager::Instance().SetButton(btnName, true);
}

void UIButton::Up() {
  held_ = false;
  InputManager::Instance().SetButton(btnName, false);
}

void UIButton::OnDisable() {
  if (!held_)
    return;
  held_ = false;
  // Only a manager that is still there: while a scene is torn down this must not make one.
  if (InputManager* manager = engine().FindComponent<InputManager>())
    manager->SetButton(btnName, false);
}

void UIButton::Inspect(eng::FieldSink& sink) const {
  sink.Field("key", std::string(eng::KeyName(key)));
  sink.Field("btnName", btnName);
}

}  // namespace orbel
