#pragma once

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace orbel {

class SettingsScript;

inline constexpr const char* kSettingsScene = "Settings";

/// The settings panel over the whole of `canvas` (made last, it covers what is under it and
/// takes its touches), hidden until `SettingsScript::Open`. Back closes it.
SettingsScript& BuildSettingsPanel(eng::Scene& scene, eng::GameObject& canvas);

/// The "Settings" scene: the panel on a screen of its own, whose Back goes to the main menu.
void BuildSettingsScene(eng::Scene& scene);

}  // namespace orbel
