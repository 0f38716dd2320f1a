#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

namespace eng {

/// The six planes that bound what a camera sees, normals pointing inward.
class Frustum {
 public:
  /// A plane `dot(normal, p) + distance = 0`; points with a positive value are on the inner side.
  struct Plane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  ///< unit length
    float distance = 0.0f;               ///< [units]

    float SignedDistance(const glm::vec3& p) const { return glm::dot(normal, p) + distance; }
  };

  enum Side { kLeft = 0, kRight, kBottom, kTop, kNear, kFar, kSideCount };

  Frustum() = default;
  /// The planes of a view-projection matrix that maps to GL clip space (w > 0 in front,
  /// -w <= x, y, z <= w inside).
  static Frustum FromViewProjection(const glm::mat4& viewProjection);

  const std::array<Plane, kSideCount>& planes() const { return planes_; }
  const Plane& plane(Side side) const { return planes_[side]; }

  bool Contains(const glm::vec3& point) const;
  /// True when the box is at least partly inside. Conservative: a box just outside a corner
  /// may still count as inside, which costs a draw but never hides something seen.
  bool Intersects(const Bounds& bounds) const;

 private:
  std::array<Plane, kSideCount> planes_{};
};

}  // namespace eng
