#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"

namespace orbel {

/// The win screen: quits the application after 10 seconds of game time.
class YouWonScript : public eng::Component, public eng::Inspectable {
 public:
  static constexpr float kShowSeconds = 10.0f;

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  float delay = 0.0f;
};

}  // namespace orbel
