#pragma once

#include <algorithm>
#include <cmath>

#include "engine/platform/DeviceFrame.h"

namespace eng {

/// [fraction of full deflection] stick readings inside this are 0; the rest is rescaled to
/// still reach 1, so a worn stick does not drift.
inline constexpr float kStickDeadZone = 0.15f;

/// A stick axis as the game reads it, from a reading in [-1, 1] that is positive rightwards and
/// downwards (SDL's and the browser's way): the dead zone taken out and up made positive.
inline float ShapeStick(GamepadAxis axis, float value) {
  value = std::clamp(value, -1.0f, 1.0f);
  const float magnitude = std::abs(value);
  if (magnitude <= kStickDeadZone)
    return 0.0f;
  const float stick = std::copysign((magnitude - kStickDeadZone) / (1.0f - kStickDeadZone), value);
  return axis == GamepadAxis::kLeftY || axis == GamepadAxis::kRightY ? -stick : stick;
}

}  // namespace eng
