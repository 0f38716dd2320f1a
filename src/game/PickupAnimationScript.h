#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"

namespace orbel {

/// Bobs a pickup 0.125 units up and down around where it started, on game time.
class PickupAnimationScript : public eng::Component, public eng::Inspectable {
 public:
  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  glm::vec3 itemPosition{0.0f};
};

}  // namespace orbel
