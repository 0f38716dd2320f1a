/*
 * Turns a sprite's pixel rect, pivot and flip into a flat box in object space.
 */
#include "engine/render/SpriteRenderer.h"

namespace eng {

glm::vec2 SpriteRenderer::size() const {
  if (!sprite || sprite->pixelsPerUnit <= 0.0f)
    return glm::vec2(0.0f);
  return glm::vec2(sprite->rect.z, sprite->rect.w) / sprite->pixelsPerUnit;
}

Bounds SpriteRenderer::localBounds() const {
  const glm::vec2 s = size();
  if (!sprite)
    return {};
  // Pivot (0.5, 0) on a 1 by 2 unit sprite gives (0, 1).
  glm::vec2 centre = (glm::vec2(0.5f) - sprite->pivot) * s;
  if (flipX)
    centre.x = -centre.x;
  return {glm::vec3(centre, 0.0f), glm::vec3(glm::abs(s) * 0.5f, 0.0f)};
}

}  // namespace eng
