#pragma once

#include <array>
#include <cstddef>
#include <deque>

namespace eng {

/// What the page's frames cost, for the test hook: the mean time of the engine's frame and of
/// its drawing over the last frames, and the frames shown in the last second.
class FrameTimings {
 public:
  /// Frames the mean work time is taken over.
  static constexpr std::size_t kWindow = 60;

  /// One frame done: `engineMs` and `drawMs` [milliseconds] spent in the engine's frame and in
  /// drawing it, at `nowMs` [milliseconds, any steady clock] when it ended.
  void Add(double engineMs, double drawMs, double nowMs);

  /// [milliseconds] mean time of the last `kWindow` frames (fewer at the start) in the engine
  /// and drawing together, in the engine alone, in drawing alone; 0 before the first.
  double meanWorkMs() const { return meanEngineMs() + meanDrawMs(); }
  double meanEngineMs() const { return Mean(engine_); }
  double meanDrawMs() const { return Mean(draw_); }
  /// [frames per second] frames that ended in the second up to `nowMs`.
  double framesPerSecond(double nowMs) const;
  long frames() const { return frames_; }

 private:
  double Mean(const std::array<double, kWindow>& times) const;

  std::array<double, kWindow> engine_{};
  std::array<double, kWindow> draw_{};
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  std::deque<double> ends_;  // [milliseconds] frame ends within the last second
  long frames_ = 0;
};

}  // namespace eng
