#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class Slider;
}  // namespace eng

namespace orbel {

/// The menu's look-sensitivity slider: starts at the stored "MouseSensitivity" and stores what
/// it shows on every frame, so the preference always equals the slider from the first frame on;
/// a change stored elsewhere (the settings panel) moves the slider to it.
class MouseSliderScript : public eng::Component, public eng::Inspectable {
 public:
  static constexpr const char* kPreferenceKey = "MouseSensitivity";
  /// What a player who never moved the slider gets; the player reads the same default.
  static constexpr float kDefaultSensitivity = 1.0f;

  /// Replaced when the script first runs by the slider on its own object.
  eng::Ref<eng::Slider> slider;

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  /// What this slider last stored, to tell a change made elsewhere from its own.
  float written_ = 0.0f;
};

}  // namespace orbel
