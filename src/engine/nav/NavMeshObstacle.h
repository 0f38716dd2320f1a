#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

/// Closes the part of the navigation mesh under its box to agents while it is active and
/// enabled: agents plan around it, or stop in front of it when there is no other way. Put it in
/// a doorway to lock the door to walkers. The box is in the object's space (rotation and scale
/// apply); obstacles in the scene at bake time switch at once, later ones cause a re-bake at the
/// next physics step.
class NavMeshObstacle final : public Component {
 public:
  glm::vec3 center{0.0f};  ///< [units, local] middle of the box
  glm::vec3 size{1.0f};    ///< [units, local] full extent of the box

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
