#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/platform/web/CanvasSize.h"

namespace eng {
namespace {

TEST(CanvasSize, DrawsAtTheDevicesPixelsUpToTwiceTheCssPixels) {
  const struct {
    double cssW, cssH, ratio;
    int width, height;
    double usedRatio;
  } cases[] = {
      {1280, 720, 1.0, 1280, 720, 1.0},    // a desktop monitor
      {1280, 720, 1.25, 1600, 900, 1.25},  // a laptop scaled to 125 %
      {844, 390, 2.0, 1688, 780, 2.0},     // a phone in landscape at 2x
      {844, 390, 3.0, 1688, 780, 2.0},     // a 3x phone is held at 2x
      {390, 844, 3.0, 780, 1688, 2.0},     // turned to portrait
      {1280, 720, 0.5, 640, 360, 0.5},     // zoomed out: fewer pixels than CSS pixels
      {333.3, 200.6, 1.5, 500, 301, 1.5},  // rounded to whole pixels
  };
  for (const auto& c : cases) {
    const CanvasSize size = CanvasSize::Fit(c.cssW, c.cssH, c.ratio);
    EXPECT_EQ(size.width, c.width) << c.cssW << "x" << c.cssH << " at " << c.ratio;
    EXPECT_EQ(size.height, c.height) << c.cssW << "x" << c.cssH << " at " << c.ratio;
    EXPECT_DOUBLE_EQ(size.pixelRatio, c.usedRatio) << c.cssW << "x" << c.cssH << " at " << c.ratio;
    EXPECT_DOUBLE_EQ(size.cssWidth, c.cssW);
    EXPECT_DOUBLE_EQ(size.cssHeight, c.cssH);
  }
}

TEST(CanvasSize, AHugePageIsDrawnCoarserWithinThePixelBudget) {
  const CanvasSize wall = CanvasSize::Fit(3840, 2160, 2.0);
  EXPECT_LE(static_cast<double>(wall.width) * wall.height, CanvasSize::kMaxPixels * 1.001);
  EXPECT_LT(wall.pixelRatio, 1.0);
  // The shape is kept.
  EXPECT_NEAR(static_cast<double>(wall.width) / wall.height, 3840.0 / 2160.0, 0.01);
}

TEST(CanvasSize, NothingBelowOnePixelOrWithoutARatio) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const double ratio : {0.0, -2.0, nan, inf}) {
    const CanvasSize size = CanvasSize::Fit(800, 600, ratio);
    EXPECT_EQ(size.width, 800) << "ratio " << ratio;
    EXPECT_EQ(size.height, 600) << "ratio " << ratio;
  }
  for (const double side : {0.0, -5.0, 0.4, nan, inf}) {
    const CanvasSize size = CanvasSize::Fit(side, side, 1.0);
    EXPECT_EQ(size.width, 1) << "side " << side;
    EXPECT_EQ(size.height, 1) << "side " << side;
  }
}

}  // namespace
}  // namespace eng
