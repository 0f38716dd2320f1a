/*
 * Makes a sprite that covers a whole texture; with a null texture it still returns one, with a
 * zero-sized rect and an empty name.
 */
#include "engine/render/Sprite.h"

namespace eng {

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
  auto sprite = std::make_shared<Sprite>();
  if (texture) {
    sprite->rect = {0.0f, 0.0f, static_cast<float>(texture->width()),
                    static_cast<float>(texture->height())};
    sprite->name = texture->name();
  }
  sprite->texture = std::move(texture);
  sprite->pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

}  // namespace eng
