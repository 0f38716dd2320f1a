/*
 * Builds a shared material from a name, texture and tint; tiling, offset and unlit keep their
 * defaults.
 */
#include "engine/render/Material.h"

#include <utility>

namespace eng {

std::shared_ptr<Material> Material::Make(std::string name, std::shared_ptr<Texture> texture,
                                         const glm::vec4& color) {
  auto material = std::make_shared<Material>();
  material->name = std::move(name);
  material->texture = std::move(texture);
  material->color = color;
  return material;
}

}  // namespace eng
