#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace eng {

class Canvas;

/// The rectangle of a UI object, laid out inside its parent rectangle (the nearest ancestor
/// with a `RectTransform`; for the canvas itself, the screen). Sits next to the object's
/// `Transform`, which supplies the hierarchy, the sibling order (later siblings draw on top) and
/// a local scale (x, y) applied around the pivot; its position and rotation are not used.
///
/// Units: anchors and pivot are fractions [0..1] of the parent's rectangle and of this one;
/// `anchoredPosition` and `sizeDelta` are canvas units, which the canvas scale factor turns into
/// pixels. Screen space is pixels with the origin at the bottom left and y up.
class RectTransform final : public Component {
 public:
  enum class Axis { kHorizontal, kVertical };

  /// [0..1] where the lower-left corner is tied to the parent's rectangle.
  glm::vec2 anchorMin{0.5f, 0.5f};
  /// [0..1] where the upper-right corner is tied to the parent's rectangle.
  glm::vec2 anchorMax{0.5f, 0.5f};
  /// [0..1] the point of this rectangle that `anchoredPosition` places; (0.5, 0.5) is the centre.
  glm::vec2 pivot{0.5f, 0.5f};
  /// [canvas units] the pivot's offset from the anchor point (the anchors blended by the pivot).
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  /// [canvas units] the size beyond the distance between the anchors (the size itself when the
  /// anchors meet).
  glm::vec2 sizeDelta{100.0f, 100.0f};

  /// [canvas units] lower-left corner relative to the lower-left anchor.
  glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  /// [canvas units] upper-right corner relative to the upper-right anchor.
  glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
  void SetOffsetMin(const glm::vec2& value);
  void SetOffsetMax(const glm::vec2& value);
  /// Anchors at the parent's corners and no offsets: the rectangle fills its parent.
  void StretchToParent();
  /// [canvas units] makes the rectangle this wide (or high), keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  /// [canvas units] the rectangle relative to its pivot (x, y is the lower-left corner).
  Rect rect() const;
  /// [pixels] the rectangle on the screen.
  Rect worldRect() const;
  /// [pixels] the pivot on the screen.
  glm::vec2 position() const;
  /// [pixels] moves the rectangle so that its pivot lands on this screen point.
  void SetPosition(const glm::vec2& screenPoint);
  /// [pixels per canvas unit] the canvas scale factor times the local scales down to here.
  glm::vec2 worldScale() const;
  /// [pixels] whether the screen point lies in `worldRect()`, borders included.
  bool Contains(const glm::vec2& screenPoint) const;

  /// The nearest ancestor's rectangle, or null for a root (the canvas itself).
  RectTransform* parentRect() const;
  /// The outermost canvas this rectangle belongs to, or null.
  Canvas* canvas() const;

  // Sibling order of the object among its parent's children (later siblings draw on top).
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

 private:
  struct Layout {
    Rect world;       // [pixels]
    glm::vec2 scale;  // [pixels per canvas unit]
    glm::vec2 size;   // [canvas units] local size
    glm::vec2 pivot;  // [pixels] the pivot on the screen
  };
  Layout ComputeLayout() const;
};

}  // namespace eng
