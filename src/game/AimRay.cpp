/*
 * Reads the main camera's transform at the moment of the call and hands its position and forward
 * direction to the physics world; nothing is kept between calls.
 */
#include "game/AimRay.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace orbel {

std::optional<eng::RaycastHit> AimRay::Cast(eng::Engine& engine) {
  eng::Camera* camera = engine.render().mainCamera();
  if (camera == nullptr)
    return std::nullopt;
  const eng::Transform& t = camera->transform();
  return engine.physics().Raycast(t.position(), t.forward());
}

}  // namespace orbel
