/*
 * Derives a mesh's local box from its size, flat in Z for quads.
 */
#include "engine/render/MeshRenderer.h"

namespace eng {

Bounds MeshRenderer::localBounds() const {
  glm::vec3 extents = glm::abs(size) * 0.5f;
  if (mesh == MeshKind::kQuad)
    extents.z = 0.0f;
  return {glm::vec3(0.0f), extents};
}

}  // namespace eng
