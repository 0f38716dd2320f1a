#pragma once

#include "engine/core/Component.h"
#include "engine/nav/NavBakeSettings.h"

namespace eng {

/// Asks for a navigation mesh for the scene it is in: the navigation system bakes one with
/// `settings` right after the scene is built. Made outside a scene build, it bakes on its
/// `Start` unless a mesh already exists.
class NavMeshSurface final : public Component {
 public:
  NavBakeSettings settings;

  /// Bakes now with `settings`; false (and a log line) on failure.
  bool BuildNavMesh();

 protected:
  void Start() override;
};

}  // namespace eng
