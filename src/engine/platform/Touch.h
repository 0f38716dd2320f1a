#pragma once

#include <glm/glm.hpp>

namespace eng {

enum class TouchPhase { kBegan, kMoved, kStationary, kEnded, kCanceled };

/// One finger on the screen this frame. Positions are window pixels with the origin at the
/// bottom left and y up, the convention of the UI's screen space.
struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  /// [pixels] movement since the last frame.
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::kBegan;
};

}  // namespace eng
