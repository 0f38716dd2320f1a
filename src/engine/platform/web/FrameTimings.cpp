/*
 * Work times go into two rings sharing one write position, for the means; frame end times go into
 * a queue, for the frame rate.
 */
#include "engine/platform/web/FrameTimings.h"

#include <algorithm>
#include <numeric>

namespace eng {

namespace {

constexpr double kSecondMs = 1000.0;

}  // namespace

void FrameTimings::Add(double engineMs, double drawMs, double nowMs) {
  engine_[next_] = std::max(0.0, engineMs);
  draw_[next_] = std::max(0.0, drawMs);
  next_ = (next_ + 1) % kWindow;
  filled_ = std::min(filled_ + 1, kWindow);
  ++frames_;
  ends_.push_back(nowMs);
  // Stops at the first recent end, so `nowMs` must not run backwards between calls.
  while (!ends_.empty() && ends_.front() <= nowMs - kSecondMs)
    ends_.pop_front();
}

double FrameTimings::Mean(const std::array<double, kWindow>& times) const {
  if (filled_ == 0)
    return 0.0;
  // Until the rings fill, only the first `filled_` slots hold frames.
  const double sum = std::accumulate(times.begin(), times.begin() + filled_, 0.0);
  return sum / static_cast<double>(filled_);
}

double FrameTimings::framesPerSecond(double nowMs) const {
  // Counted afresh, since `nowMs` may be well past the last `Add`: a stalled page drops to 0.
  return static_cast<double>(std::count_if(
      ends_.begin(), ends_.end(), [nowMs](double end) { return end > nowMs - kSecondMs; }));
}

}  // namespace eng
