#pragma once

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace eng {

/// The shapes the school is built from.
enum class MeshKind {
  kBox,   ///< a box centred on the object, `size` along X, Y, Z
  kQuad,  ///< a flat rectangle in the object's XY plane, its face towards -Z (a camera looking
          ///< along +Z at it sees the front)
};

/// A box or a quad drawn with a material.
class MeshRenderer : public Renderer {
 public:
  MeshKind mesh = MeshKind::kBox;
  /// [units] full size before the object's scale; a quad uses x and y.
  glm::vec3 size{1.0f};

  Bounds localBounds() const override;
};

}  // namespace eng
