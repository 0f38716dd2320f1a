#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"

namespace orbel {

/// The launch scene's start-up: grants the advertising consent, starts the ad mediation package
/// and asks for a banner at the bottom of the screen. `Play` goes on to the scene at index 1.
class StartScene : public eng::Component, public eng::Inspectable {
 public:
  /// Build index of the scene that `Play` loads.
  static constexpr int kPlayScene = 1;

  /// Loads the scene at build index 1.
  void Play();

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
};

}  // namespace orbel
