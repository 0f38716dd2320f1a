#pragma once

#include <glm/glm.hpp>

namespace eng {

/// An axis-aligned rectangle: `x`, `y` is the bottom-left corner (y up), then width and height.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + 0.5f * width, y + 0.5f * height}; }
  /// Borders count as inside.
  bool Contains(const glm::vec2& p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
};

}  // namespace eng
