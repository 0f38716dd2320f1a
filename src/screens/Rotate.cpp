/*
 * Adds a small turn about the local z axis each frame, scaled by real elapsed time: 0.5 s gives
 * -30 degrees at any frame rate.
 */
#include "screens/Rotate.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace orbel {

void Rotate::Update() {
  const float angle = glm::radians(kDegreesPerSecond * engine().time().unscaledDeltaTime());
  eng::Transform& t = transform();
  t.SetLocalRotation(t.localRotation() * glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f)));
}

void Rotate::Inspect(eng::FieldSink& /*sink*/) const {}

}  // namespace orbel
