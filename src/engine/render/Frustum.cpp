#include "engine/render/Frustum.h"

namespace eng {

Frustum Frustum::FromViewProjection(const glm::mat4& viewProjection) {
  // Gribb and Hartmann: each plane is the last row of the matrix plus or minus another row.
  const glm::mat4 t = glm::transpose(viewProjection);  // rows of the matrix as columns
  const glm::vec4 rows[4] = {t[0], t[1], t[2], t[3]};
  const glm::vec4 raw[kSideCount] = {
      rows[3] + rows[0], rows[3] - rows[0],  // left, right
      rows[3] + rows[1], rows[3] - rows[1],  // bottom, top
      rows[3] + rows[2], rows[3] - rows[2],  // near, far
  };
  Frustum f;
  for (int i = 0; i < kSideCount; ++i) {
    const glm::vec3 n(raw[i]);
    const float length = glm::length(n);
    const float inv = length > 0.0f ? 1.0f / length : 0.0f;
    f.planes_[static_cast<size_t>(i)] = {n * inv, raw[i].w * inv};
  }
  return f;
}

bool Frustum::Contains(const glm::vec3& point) const {
  for (const Plane& p : planes_) {
    if (p.SignedDistance(point) < 0.0f)
      return false;
  }
  return true;
}

bool Frustum::Intersects(const Bounds& bounds) const {
  for (const Plane& p : planes_) {
    // The corner furthest along the inward normal; if even it is outside, the box is.
    const glm::vec3 reach = glm::abs(p.normal) * bounds.extents;
    if (p.SignedDistance(bounds.center) + reach.x + reach.y + reach.z < 0.0f)
      return false;
  }
  return true;
}

}  // namespace eng
