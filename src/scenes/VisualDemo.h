#pragma once

#include "engine/core/SceneManager.h"

namespace orbel {

inline constexpr const char* kVisualDemoScene = "demo";

/// A walk through three small textured rooms: a sprite that turns to the camera, a humming orb
/// circling in the middle room, a title, help text and a picture on the screen. WASD walks,
/// the mouse looks (the pointer is captured; Escape frees it, a click captures it again).
void RegisterVisualDemo(eng::SceneManager& scenes);

}  // namespace orbel
