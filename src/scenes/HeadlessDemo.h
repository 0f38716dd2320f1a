#pragma once

#include <ostream>

#include "engine/core/Engine.h"

namespace orbel {

inline constexpr const char* kHeadlessDemoScene = "HeadlessDemo";

/// A small proof of the engine without a window: a floor with walls, a falling box, an agent
/// that walks around a wall to a target, and a trigger volume on its way.
void RegisterHeadlessDemo(eng::SceneManager& scenes);

/// Prints what happened in the demo scene, one line per event.
void PrintHeadlessDemoReport(eng::Engine& engine, std::ostream& out);

}  // namespace orbel
