#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace eng {

/// A sprite drawn flat in the object's XY plane, facing -Z like a quad. Turning it to the
/// camera is the job of a separate component.
class SpriteRenderer : public Renderer {
 public:
  /// Null draws nothing (and has empty bounds at the object).
  std::shared_ptr<Sprite> sprite;
  /// [0..1 RGBA] multiplies the sprite's pixels.
  glm::vec4 color{1.0f};
  /// Mirrors the picture left to right about its pivot.
  bool flipX = false;

  /// [units] drawn size before the object's scale: the sprite's pixels over its pixels per unit.
  glm::vec2 size() const;
  /// The pivot (measured from the picture's bottom-left, y up) sits at the object's position.
  Bounds localBounds() const override;
};

}  // namespace eng
