#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

class Canvas;
class RectTransform;

/// Something the UI draws in its object's `RectTransform`: the base of text and images. Only
/// enabled graphics on active objects are drawn and hit by pointers.
class Graphic : public Component {
 public:
  /// [0..1] RGBA tint.
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  /// Whether pointers hit it; off for labels and decorations that must not swallow touches.
  bool raycastTarget = true;

  /// The rectangle on the same object, or null when it has none (then it is neither drawn nor hit).
  RectTransform* rectTransform() const;
  /// The outermost canvas above it, or null.
  Canvas* canvas() const;
};

}  // namespace eng
