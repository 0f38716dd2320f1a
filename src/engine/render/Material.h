#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace eng {

/// How a surface looks: a texture tinted by a colour. Shared between renderers, so changing a
/// material changes every surface that uses it (the doors swap whole materials instead).
struct Material {
  std::string name;
  /// Null draws the plain colour.
  std::shared_ptr<Texture> texture;
  /// [0..1 RGBA] multiplies the texture.
  glm::vec4 color{1.0f};
  /// Texture repeats across the surface (2 shows it twice along that side).
  glm::vec2 tiling{1.0f, 1.0f};
  /// [0..1 of the texture] shift of the texture on the surface.
  glm::vec2 offset{0.0f, 0.0f};
  /// Shown at full brightness: neither fog nor the scene's dimming darken it (signs, screens).
  bool unlit = false;

  static std::shared_ptr<Material> Make(std::string name, std::shared_ptr<Texture> texture = {},
                                        const glm::vec4& color = glm::vec4(1.0f));
};

}  // namespace eng
