/*
 * Turns a canvas' CSS size and pixel ratio into whole drawing pixels: unusable inputs become 1,
 * the ratio is capped, then lowered further if the area is still too large.
 */
#include "engine/platform/web/CanvasSize.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

double AtLeastOne(double value) {
  return std::isfinite(value) && value > 1.0 ? value : 1.0;
}

}  // namespace

CanvasSize CanvasSize::Fit(double cssWidth, double cssHeight, double devicePixelRatio) {
  CanvasSize size;
  size.cssWidth = AtLeastOne(cssWidth);
  size.cssHeight = AtLeastOne(cssHeight);
  double ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
  ratio = std::min(ratio, kMaxPixelRatio);
  // A very large page (a wall display) is drawn coarser instead of without end.
  const double pixels = size.cssWidth * size.cssHeight * ratio * ratio;
  // The ratio scales both sides, hence the square root: 3840 x 2160 at ratio 1 is 2.25 times
  // kMaxPixels, so the ratio becomes 1 / 1.5 and the drawing 2560 x 1440.
  if (pixels > kMaxPixels)
    ratio *= std::sqrt(kMaxPixels / pixels);
  size.width = std::max(1, static_cast<int>(std::lround(size.cssWidth * ratio)));
  size.height = std::max(1, static_cast<int>(std::lround(size.cssHeight * ratio)));
  size.pixelRatio = ratio;
  return size;
}

}  // namespace eng
