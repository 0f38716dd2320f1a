#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace eng {

enum class CanvasScaleMode {
  /// One canvas unit is `constantScaleFactor` pixels whatever the screen.
  kConstantPixelSize,
  /// Canvas units follow the screen relative to `referenceResolution`.
  kScaleWithScreenSize,
};

/// Root of a UI tree, drawn over the 3D picture and covering the whole screen. Its object also
/// carries a `RectTransform`; the widgets are its descendants. Root canvases are drawn and hit
/// in order of `sortingOrder` (higher on top), then in creation order; a canvas inside another
/// is laid out, drawn and sorted as part of the outer one's tree.
class Canvas : public Component {
 public:
  /// Higher values are drawn above, and take pointers before, lower ones.
  int sortingOrder = 0;
  CanvasScaleMode scaleMode = CanvasScaleMode::kScaleWithScreenSize;
  /// [pixels per canvas unit, > 0] used with `kConstantPixelSize`.
  float constantScaleFactor = 1.0f;
  /// [pixels] the screen size the layout was designed for, used with `kScaleWithScreenSize`.
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  /// [0..1] 0 scales with the width ratio, 1 with the height ratio, between blends their logs.
  float matchWidthOrHeight = 0.0f;

  /// [pixels] the screen the canvas covers; the event system updates it every frame.
  void SetScreenSize(int width, int height);
  glm::ivec2 screenSize() const { return screenSize_; }

  /// [pixels per canvas unit] how much sizes and positions given in canvas units are scaled.
  float scaleFactor() const;
  /// [pixels] the whole screen.
  Rect pixelRect() const;

  /// True when no ancestor has a canvas: this one decides the sorting of its tree.
  bool isRootCanvas() const;
  /// The outermost enabled canvas around (or on) this object.
  Canvas* rootCanvas();

 protected:
  void Awake() override;

 private:
  glm::ivec2 screenSize_{1280, 720};
};

}  // namespace eng
