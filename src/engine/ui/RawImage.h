#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace eng {

/// A texture drawn in the object's rectangle (downloaded pictures, item icons).
class RawImage : public Graphic {
 public:
  /// Null draws a plain rectangle of `color`.
  std::shared_ptr<Texture> texture;
  /// [0..1] part of the texture shown: x, y, width, height with (0, 0) at the picture's bottom
  /// left (the texture's pixel rows run top to bottom; the renderer flips them).
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace eng
