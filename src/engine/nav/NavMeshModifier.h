#pragma once

#include "engine/core/Component.h"

namespace eng {

/// Marks colliders for the navigation bake. With `ignoreFromBuild` the colliders on this object
/// and its children are left out, so a door's solid panel does not wall off its doorway.
class NavMeshModifier final : public Component {
 public:
  bool ignoreFromBuild = true;
};

}  // namespace eng
