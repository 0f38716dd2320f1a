#pragma once

#include "engine/core/SceneManager.h"

namespace orbel {

inline constexpr const char* kSandboxScene = "Sandbox";
inline constexpr const char* kResultsScene = "Results";
inline constexpr const char* kMainMenuScene = "MainMenu";

/// A small school to try the game's rules in: a hall with seven rooms, seven notebooks, every
/// pickup, a soda and a zesty machine, four gated exits, a faculty room, the quiz screen, the
/// HUD, and stand-ins for the characters that spoop mode wakes. Also registers placeholder
/// "Results" and "MainMenu" scenes (one label each) unless real ones are already in the list, so
/// the controller's loads by name succeed.
void RegisterSandbox(eng::SceneManager& scenes);

}  // namespace orbel
