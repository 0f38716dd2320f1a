#include "screens/MouseSliderScript.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Slider.h"
#include "game/InspectRef.h"

namespace orbel {

void MouseSliderScript::Start() {
  slider = gameObject().GetComponent<eng::Slider>();
  if (!slider)
    return;
  // A first launch starts at the player's own default rather than the slider's low end, which
  // would leave the camera barely turning.
  slider->SetValue(engine().prefs().GetFloat(kPreferenceKey, kDefaultSensitivity));
  written_ = slider->value();
}

void MouseSliderScript::Update() {
  if (!slider)
    return;
  eng::Prefs& prefs = engine().prefs();
  // The settings panel sets the same preference: a change made there moves this slider.
  if (prefs.HasKey(kPreferenceKey) && prefs.GetFloat(kPreferenceKey) != written_) {
    written_ = prefs.GetFloat(kPreferenceKey);
    slider->SetValueWithoutNotify(written_);
  }
  const float value = slider->value();
  if (!prefs.HasKey(kPreferenceKey) || prefs.GetFloat(kPreferenceKey) != value)
    prefs.SetFloat(kPreferenceKey, value);
  written_ = value;
}

void MouseSliderScript::OnDestroy() {
  // Leaving the menu is the moment a setting has to survive a crash in the school.
  engine().prefs().Save();
}

void MouseSliderScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("slider", InspectTarget(slider));
}

}  // namespace orbel
