#pragma once

#include <glm/glm.hpp>

namespace eng {

class GameObject;

/// What a pointer handler is told about the pointer that called it. The object pointers are
/// valid for the duration of the call only.
struct PointerEventData {
  int pointerId = 0;
  /// [pixels] current screen point.
  glm::vec2 position{0.0f};
  /// [pixels] movement since the previous drag event of this pointer (since the press for the
  /// first one); zero for the other events.
  glm::vec2 delta{0.0f};
  /// [pixels] where the pointer went down.
  glm::vec2 pressPosition{0.0f};
  /// The object that took the press (has a pointer-down or click handler), or null.
  GameObject* pointerPress = nullptr;
  /// The object that takes drag events, or null.
  GameObject* pointerDrag = nullptr;
  /// The topmost UI object under the pointer at this event, or null.
  GameObject* pointerCurrentRaycast = nullptr;
  /// True between begin-drag and end-drag.
  bool dragging = false;
};

}  // namespace eng
