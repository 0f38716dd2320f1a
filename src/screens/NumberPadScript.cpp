/*
 * The key methods edit the answer field's text directly, while LateUpdate decides each frame
 * whether the pad is visible. That depends on the touch controls being active or on padInUse_,
 * which remembers the kind of input used last.
 */
#include "screens/NumberPadScript.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Devices.h"
#include "engine/platform/KeyCode.h"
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
  // "12" becomes "-12" and the next press restores "12"; an empty answer becomes a lone "-".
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
  // Searched for until found, then kept.
  if (!touch_)
    touch_ = engine().FindComponent<TouchControlsSwitch>(true);
  const bool touching = touch_ && touch_->controls && touch_->controls->activeSelf();
  // A pad cannot type: a player whose last input was the pad gets the keys to walk.
  const eng::Devices& devices = engine().devices();
  for (int k = 1; k < eng::kKeyCodeCount; ++k) {
    const auto key = static_cast<eng::KeyCode>(k);
    // Without a new press the flag keeps its value, so the pad does not vanish between presses; a
    // key that is not a gamepad's clears it.
    if (devices.GetKeyDown(key))
      padInUse_ = eng::IsGamepadButton(key);
  }
  // Runs after the keys, so a stick pushed past half wins over a key pressed in the same frame.
  for (const eng::GamepadAxis axis : {eng::GamepadAxis::kLeftX, eng::GamepadAxis::kLeftY}) {
    if (std::fabs(devices.GetGamepadAxis(axis)) > 0.5f)
      padInUse_ = true;
  }
  const bool wanted = touching || padInUse_;
  if (pad && pad->activeSelf() != wanted)
    pad->SetActive(wanted);
}

void NumberPadScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("field", InspectTarget(field));
  sink.Reference("pad", InspectTarget(pad));
  sink.Field("padInUse", padInUse_);
}

}  // namespace orbel
