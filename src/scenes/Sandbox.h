#pragma once

#include "engine/core/SceneManager.h"

namespace orbel {

inline constexpr const char* kSandboxScene = "Sandbox";
inline constexpr const char* kResultsScene = "Results";
inline constexpr const char* kMainMenuScene = "MainMenu";

/// A small school to try the game's rules in: a hall with seven rooms behind classroom doors,
/// two swinging doors across the hall, seven notebooks, every pickup, a soda and a zesty
/// machine, a tape player and a pay phone, four gated exits, a faculty room that is also the
/// office, a yard behind the north rooms, the quiz screen, the HUD, the adverts (when no earlier
/// scene made them), the teacher and the rest of the cast (the Principal, Playtime, the Bully,
/// Crafters and Sweep), who wait in the storage room until spoop mode wakes them. Also registers
/// placeholder "Results" and "MainMenu" scenes (one label each) unless real ones are already in
/// the list, so the controller's loads by name succeed.
void RegisterSandbox(eng::SceneManager& scenes);

}  // namespace orbel
