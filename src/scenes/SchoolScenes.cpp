/*
 * Connects scene names and map files to the school builder. Building and checking both load the
 * map from disk through the same loader, so they apply the same rules, but each reads the file for
 * itself. Building ends either in a school or in a canvas showing the fault.
 */
#include "scenes/SchoolScenes.h"

#include <filesystem>

#include "engine/core/AssetLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "scenes/SchoolBuilder.h"
#include "scenes/SchoolMap.h"
#include "scenes/UiKit.h"

namespace orbel {

namespace {

// An absolute `mapFile` replaces the root instead of being joined to it.
std::string MapPath(const std::string& assetsRoot, const std::string& mapFile) {
  return (std::filesystem::path(assetsRoot) / mapFile).string();
}

/// In place of a school that cannot be built: the fault, where a player sees it.
void BuildFault(eng::Scene& scene, const std::string& message) {
  eng::GameObject& root = ui::CanvasRoot(scene, "Canvas", 0);
  ui::Label(scene, root, "MapFault", {0.5f, 0.5f}, {0, 0}, {1200, 680},
            "The school cannot be built:\n" + message, 22, eng::TextAnchor::kMiddleCenter);
}

}  // namespace

void BuildSchoolFromMap(eng::Scene& scene, const std::string& mapFile) {
  const eng::AssetLocator& assets = scene.engine().assets();
  // Without a root the path would be taken relative to the working directory.
  if (assets.root().empty()) {
    eng::log::Error("{}", assets.NotFoundMessage());
    BuildFault(scene, assets.NotFoundMessage());
    return;
  }
  const map::MapResult result = map::LoadMap(MapPath(assets.root(), mapFile));
  if (!result.ok()) {
    eng::log::Error("{}", result.Message());
    BuildFault(scene, result.Message());
    return;
  }
  // The map belongs to the local `result` and is gone once this function returns.
  BuildSchool(scene, *result.map);
}

std::string CheckSchoolMap(std::string_view sceneName, const std::string& assetsRoot) {
  const char* mapFile = sceneName == "School"    ? kSchoolMap
                        : sceneName == "Sandbox" ? kSandboxMap
                                                 : nullptr;
  if (mapFile == nullptr)
    return {};
  const map::MapResult result = map::LoadMap(MapPath(assetsRoot, mapFile));
  return result.ok() ? std::string() : result.Message();
}

}  // namespace orbel
