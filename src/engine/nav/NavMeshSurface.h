#pragma once

#include <filesystem>

#include "engine/core/Component.h"
#include "engine/nav/NavBakeSettings.h"

namespace eng {

/// Asks for a navigation mesh for the scene it is in: the navigation system bakes one with
/// `settings` right after the scene is built. Made outside a scene build, it bakes on its
/// `Start` unless a mesh already exists.
class NavMeshSurface final : public Component {
 public:
  NavBakeSettings settings;
  /// The bake made ahead of time and kept with the scene's data (`maps/school.nav` beside
  /// `maps/school.tmj`), read only. While it was made from exactly what the scene holds and
  /// `settings`, it is loaded instead of baking; otherwise the bake made at load is cached in
  /// the player's data folder (see `NavMeshStore`). Empty: always bake.
  std::filesystem::path storedMesh;

  /// Bakes now with `settings`; false (and a log line) on failure.
  bool BuildNavMesh();

 protected:
  void Start() override;
};

}  // namespace eng
