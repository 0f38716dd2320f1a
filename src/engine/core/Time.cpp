#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Time::BeginFrame(float unscaledDelta) {
  unscaledDelta = std::max(0.0f, unscaledDelta);
  unscaledDeltaTime_ = unscaledDelta;
  unscaledTime_ += unscaledDelta;
  // A long hitch (a debugger stop, a slow load) must not fast-forward the game.
  deltaTime_ = std::min(unscaledDelta, kMaximumDeltaTime) * timeScale_;
  time_ += deltaTime_;
  fixedAccumulator_ += deltaTime_;
  ++frameCount_;
}

int Time::TakeFixedSteps() {
  if (timeScale_ <= 0.0f)
    return 0;
  // Steps are counted in scaled time: at time scale 0.5 they come half as often in real time,
  // and each still advances the simulation by one fixed step of game time.
  const double step = static_cast<double>(kFixedDeltaTime);
  // A small tolerance keeps 0.02 s frames from losing a step to rounding.
  int steps = static_cast<int>(std::floor((fixedAccumulator_ + 1e-7) / step));
  steps = std::clamp(steps, 0, kMaxFixedStepsPerFrame);
  fixedAccumulator_ -= steps * step;
  if (fixedAccumulator_ < 0.0)
    fixedAccumulator_ = 0.0;
  // Time beyond the catch-up cap is dropped rather than owed.
  if (fixedAccumulator_ > step)
    fixedAccumulator_ = std::fmod(fixedAccumulator_, step);
  return steps;
}

}  // namespace eng
