#pragma once

#include "engine/core/SceneManager.h"

namespace orbel {

inline constexpr const char* kSandboxScene = "Sandbox";
inline constexpr const char* kResultsScene = "Results";
inline constexpr const char* kMainMenuScene = "MainMenu";

/// Registers "Sandbox", the small school the game's tests play in, built from its map
/// (assets/maps/sandbox.tmj): a hall with seven rooms behind classroom doors, two swinging doors
/// across the hall, seven notebooks, every pickup, the machines, a tape player and a pay phone,
/// four gated exits, a faculty room that is also the office, a yard behind the north rooms, and
/// the cast, who wait in the storage room until spoop mode wakes them. Also registers
/// placeholder "Results" and "MainMenu" scenes (one label each) unless real ones are already in
/// the list, so the controller's loads by name succeed.
void RegisterSandbox(eng::SceneManager& scenes);

}  // namespace orbel
