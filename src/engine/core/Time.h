#pragma once

#include <cstdint>

namespace eng {

/// Frame time and the game time scale, owned by the engine and advanced once per frame.
///
/// Scaled time stands still at time scale 0; unscaled (real) time always runs. Inside
/// `FixedUpdate` and trigger callbacks `deltaTime()` is the fixed step, as game code that scales
/// by "the physics step's time" expects.
class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;   ///< [seconds] one physics step
  static constexpr float kMaximumDeltaTime = 0.2f;  ///< [seconds] cap on one frame's scaled time
  static constexpr int kMaxFixedStepsPerFrame = 10;

  /// [seconds] scaled time of this frame (or the fixed step inside fixed callbacks).
  float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  /// [seconds] real time of this frame, never capped or scaled.
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return kFixedDeltaTime; }
  /// [seconds] scaled time since the engine started.
  double time() const { return time_; }
  /// [seconds] real time since the engine started.
  double unscaledTime() const { return unscaledTime_; }
  /// [seconds] scaled time of the physics steps taken so far.
  double fixedTime() const { return fixedTime_; }
  std::int64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  float timeScale() const { return timeScale_; }
  /// [>= 0] 0 freezes physics steps and scaled timers; 1 is normal speed.
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

  // Driven by the engine loop.
  void BeginFrame(float unscaledDelta);
  /// Number of physics steps due this frame, consuming the accumulated scaled time.
  int TakeFixedSteps();
  void SetInFixedStep(bool inStep) { inFixedStep_ = inStep; }
  void AdvanceFixedTime() { fixedTime_ += kFixedDeltaTime; }

 private:
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double fixedTime_ = 0.0;
  double fixedAccumulator_ = 0.0;
  std::int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace eng
