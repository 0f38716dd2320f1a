#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"

namespace orbel {

/// A spinner: turns its object about its own forward axis on real time, so it keeps going
/// while the game time is stopped (loading, adverts).
class Rotate : public eng::Component, public eng::Inspectable {
 public:
  /// [degrees/s] about the forward axis; negative turns clockwise as seen from the front.
  static constexpr float kDegreesPerSecond = -60.0f;

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Update() override;
};

}  // namespace orbel
