#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

/// A point light hanging in the school. The renderer lights surfaces within `range` of the
/// object; a flickering one dips now and then (held steady where flicker is turned down).
class Light : public Component {
 public:
  /// [0..1 RGB]
  glm::vec3 color{1.0f, 0.94f, 0.82f};
  /// [0..1] strength at the light itself.
  float intensity = 1.0f;
  /// [units, > 0] the light fades to nothing at this distance.
  float range = 12.0f;
  bool flicker = false;
};

}  // namespace eng
