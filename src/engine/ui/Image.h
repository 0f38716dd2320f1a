#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace eng {

enum class ImageType {
  /// The sprite stretched over the rectangle.
  kSimple,
  /// Only the `fillAmount` part of the sprite is shown (bars, radial timers).
  kFilled,
};

enum class FillMethod { kHorizontal, kVertical, kRadial360 };

/// A sprite (or, without one, a plain rectangle of `color`) drawn in the object's rectangle.
class Image : public Graphic {
 public:
  /// Null draws a plain rectangle of `color`.
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::kSimple;
  FillMethod fillMethod = FillMethod::kHorizontal;
  /// Side the fill grows from: 0 left or bottom (or, radially, the top going clockwise), 1 right
  /// or top.
  int fillOrigin = 0;
  /// [0..1] the shown part with `kFilled`.
  float fillAmount = 1.0f;
  /// Fits the sprite inside the rectangle without stretching it.
  bool preserveAspect = false;
};

}  // namespace eng
