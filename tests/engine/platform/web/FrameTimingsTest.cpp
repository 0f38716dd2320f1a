#include <gtest/gtest.h>

#include "engine/platform/web/FrameTimings.h"

namespace eng {
namespace {

TEST(FrameTimings, MeanWorkOfTheLastFramesOnly) {
  FrameTimings timings;
  EXPECT_EQ(timings.meanWorkMs(), 0.0);
  timings.Add(2.0, 1.0, 0.0);
  timings.Add(4.0, 3.0, 16.0);
  EXPECT_DOUBLE_EQ(timings.meanEngineMs(), 3.0);
  EXPECT_DOUBLE_EQ(timings.meanDrawMs(), 2.0);
  EXPECT_DOUBLE_EQ(timings.meanWorkMs(), 5.0);

  // A slow start drops out once a full window of frames has come after it.
  FrameTimings settled;
  settled.Add(500.0, 80.0, 0.0);
  for (std::size_t i = 1; i <= FrameTimings::kWindow; ++i)
    settled.Add(1.0, 0.5, 16.0 * static_cast<double>(i));
  EXPECT_DOUBLE_EQ(settled.meanWorkMs(), 1.5);
  EXPECT_EQ(settled.frames(), static_cast<long>(FrameTimings::kWindow) + 1);
}

TEST(FrameTimings, FramesPerSecondCountsTheFramesOfTheLastSecond) {
  FrameTimings timings;
  // 30 frames a second for two seconds, then a stall.
  for (int i = 0; i < 60; ++i)
    timings.Add(1.0, 1.0, 1000.0 / 30.0 * i);
  const double last = 1000.0 / 30.0 * 59;
  EXPECT_NEAR(timings.framesPerSecond(last), 30.0, 1.0);
  EXPECT_NEAR(timings.framesPerSecond(last + 500.0), 15.0, 1.0);
  EXPECT_EQ(timings.framesPerSecond(last + 1000.0), 0.0);
}

}  // namespace
}  // namespace eng
