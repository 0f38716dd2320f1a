#pragma once

#include <glm/glm.hpp>

namespace eng {

/// A half line in world units, as made by `Camera::ScreenPointToRay` for picking and ray casts.
struct Ray {
  glm::vec3 origin{0.0f};
  /// Unit length.
  glm::vec3 direction{0.0f, 0.0f, 1.0f};

  /// [units] the point `distance` along the ray.
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
