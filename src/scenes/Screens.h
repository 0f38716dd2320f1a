#pragma once

#include "engine/core/SceneManager.h"

namespace orbel {

/// The launch scene's name; it is always build index 0, where the application starts.
inline constexpr const char* kLaunchScene = "Launch";
inline constexpr const char* kSchoolScene = "School";

/// Registers the screens around the game, in this order: the launch warning (build index 0),
/// "MainMenu" (build index 1), "Results", and "School". Call it before any other registration
/// so the indices hold. "School" is built from the school's map (assets/maps/school.tmj).
void RegisterScreens(eng::SceneManager& scenes);

}  // namespace orbel
