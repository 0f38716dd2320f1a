#include "scenes/Sandbox.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "scenes/SchoolScenes.h"
#include "scenes/UiKit.h"

namespace orbel {

namespace {

/// A scene of one centred label, for screens that come later.
void BuildPlaceholder(eng::Scene& scene, const std::string& title) {
  eng::GameObject& root = ui::CanvasRoot(scene, "Canvas", 0);
  ui::Label(scene, root, title, {0.5f, 0.5f}, {0, 0}, {800, 120}, title, 64,
            eng::TextAnchor::kMiddleCenter);
}

}  // namespace

void RegisterSandbox(eng::SceneManager& scenes) {
  scenes.Register(kSandboxScene, [](eng::Scene& scene) { BuildSchoolFromMap(scene, kSandboxMap); });
  for (const char* name : {kResultsScene, kMainMenuScene}) {
    // A negative index is taken as "no such scene", so a real one wins only if it was registered
    // before this call.
    if (scenes.IndexOf(name) < 0)
      scenes.Register(
          name, [title = std::string(name)](eng::Scene& scene) { BuildPlaceholder(scene, title); });
  }
}

}  // namespace orbel
