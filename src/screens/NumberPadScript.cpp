#include "screens/NumberPadScript.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "game/InspectRef.h"
#include "input/TouchControlsSwitch.h"

namespace orbel {

void NumberPadScript::Type(const std::string& digit) {
  if (field)
    field->SetText(field->text() + digit);
}

void NumberPadScript::ToggleMinus() {
  if (!field)
    return;
  const std::string& text = field->text();
  field->SetText(!text.empty() && text.front() == '-' ? text.substr(1) : "-" + text);
}

void NumberPadScript::Delete() {
  if (field && !field->text().empty()) {
    std::string text = field->text();
    text.pop_back();
    field->SetText(text);
  }
}

void NumberPadScript::LateUpdate() {
  if (!touch_)
    touch_ = engine().FindComponent<TouchControlsSwitch>(true);
  const bool touching = touch_ && touch_->controls && touch_->controls->activeSelf();
  if (pad && pad->activeSelf() != touching)
    pad->SetActive(touching);
}

void NumberPadScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("field", InspectTarget(field));
  sink.Reference("pad", InspectTarget(pad));
}

}  // namespace orbel
