#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace eng {

/// A rectangle of a texture drawn as a flat picture (a character, an item icon, a UI image).
struct Sprite {
  std::shared_ptr<Texture> texture;
  /// [pixels] region of the texture, origin at the top left.
  glm::vec4 rect{0.0f};
  /// [0..1] pivot within the rect, (0.5, 0.5) is the centre.
  glm::vec2 pivot{0.5f, 0.5f};
  /// Texture pixels per world unit.
  float pixelsPerUnit = 100.0f;
  std::string name;

  /// A sprite covering the whole texture.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture,
                                             float pixelsPerUnit = 100.0f);
};

}  // namespace eng
