#pragma once

#include <optional>

#include "engine/physics/RaycastHit.h"

namespace eng {
class Engine;
}

namespace orbel {

/// What the player looks at: a ray from the main camera along its forward direction, unlimited
/// length, default layers, nearest hit.
class AimRay {
 public:
  /// The nearest hit, or none when nothing is hit or there is no main camera.
  static std::optional<eng::RaycastHit> Cast(eng::Engine& engine);
};

}  // namespace orbel
