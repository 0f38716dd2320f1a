#pragma once

#include <glm/glm.hpp>

namespace eng {

enum class PointerPhase { kDown, kMove, kStationary, kUp, kCancel };

/// One pointer event handed to the event system: a finger or the mouse at a screen point.
struct PointerSample {
  /// Finger id for touches; `EventSystem::kMousePointerId` (-1) for the mouse.
  int pointerId = 0;
  /// [pixels] screen point, origin at the bottom left, y up.
  glm::vec2 position{0.0f};
  PointerPhase phase = PointerPhase::kDown;
};

}  // namespace eng
