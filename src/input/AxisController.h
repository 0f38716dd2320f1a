#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/platform/KeyCode.h"

namespace orbel {

/// A virtual axis driven by pairs of keys, springing back to rest while no key of a pair is
/// held. Every frame it writes `val` to the axis, so it owns that axis while it runs.
class AxisController : public eng::Component, public eng::Inspectable {
 public:
  /// The virtual axis fed; without one the component removes itself at start.
  std::string axisName;
  /// Lowest (x) and highest (y) value.
  glm::vec2 range{0.0f};
  /// [axis units/s] change while a key is held (scaled game time).
  float sens = 0.0f;
  /// Spring back: each idle pair multiplies `val` by 1 / (grav^2 + 1) per frame.
  float grav = 0.0f;
  /// The current value.
  float val = 0.0f;
  /// Pairs, taken from the end of the list: in each pair the first key raises and the second
  /// lowers. With an odd count the first entry is never used.
  std::vector<eng::KeyCode> keys;

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace orbel
