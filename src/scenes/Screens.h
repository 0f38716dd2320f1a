#pragma once

#include "engine/core/SceneManager.h"

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace orbel {

/// The launch scene's name; it is always build index 0, where the application starts.
inline constexpr const char* kLaunchScene = "Launch";
inline constexpr const char* kSchoolScene = "School";

/// Registers the screens around the game, in this order: the launch warning (build index 0),
/// "MainMenu" (build index 1), "Results", "School" and "Settings". Call it before any other registration
/// so the indices hold. "School" is built from the school's map (assets/maps/school.tmj).
void RegisterScreens(eng::SceneManager& scenes);

/// The instructions panel, hidden until something opens it (the menu's How to Play, the pause
/// menu's); each caller adds the way back.
eng::GameObject& BuildHowToPlay(eng::Scene& scene, eng::GameObject& canvas);

}  // namespace orbel
