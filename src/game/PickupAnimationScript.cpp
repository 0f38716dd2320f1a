/*
 * Moves a pickup along a sine wave around its stored starting position.
 */
#include "game/PickupAnimationScript.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace orbel {

void PickupAnimationScript::Start() {
  itemPosition = transform().localPosition();
}

void PickupAnimationScript::Update() {
  const double t = engine().time().time();
  const float bob = 0.125f * static_cast<float>(std::sin(10.0 * t));
  // Offsetting from the stored start, not the current position, keeps the bob from accumulating;
  // one cycle takes 2π/10, about 0.63 seconds.
  transform().SetLocalPosition(itemPosition + glm::vec3(0.0f, bob, 0.0f));
}

void PickupAnimationScript::Inspect(eng::FieldSink& sink) const {
  sink.Field("itemPosition", itemPosition);
}

}  // namespace orbel
