#pragma once

#include <glm/glm.hpp>

namespace eng {

/// An axis-aligned box in world units: a centre and half sizes.
struct Bounds {
  glm::vec3 center{0.0f};
  /// [units, >= 0] half the size along each axis.
  glm::vec3 extents{0.0f};

  glm::vec3 size() const { return extents * 2.0f; }
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }

  static Bounds FromMinMax(const glm::vec3& lo, const glm::vec3& hi) {
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  }

  bool Contains(const glm::vec3& p) const {
    const glm::vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }

  bool Intersects(const Bounds& other) const {
    const glm::vec3 d = glm::abs(other.center - center);
    const glm::vec3 reach = extents + other.extents;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
  }

  /// The box around this one after `m` (rotation, scale, translation) is applied to it.
  Bounds Transformed(const glm::mat4& m) const {
    const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    // Each world half size is the sum of the absolute projections of the local ones.
    const glm::mat3 a(glm::abs(glm::vec3(m[0])), glm::abs(glm::vec3(m[1])),
                      glm::abs(glm::vec3(m[2])));
    return {c, a * extents};
  }
};

}  // namespace eng
