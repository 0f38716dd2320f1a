// Bakes the navigation mesh of each school map as the game builds it and stores it beside the
// map (maps/school.nav by maps/school.tmj): a start of the game then loads it instead of
// baking. A stored mesh that is still current is left as it is, so a second run changes
// nothing; with --check nothing is written and the run fails when a stored mesh is missing or
// out of date.
#include <stdlib.h>  // mkdtemp

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/core/AssetLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "scenes/SchoolScenes.h"

namespace {

constexpr const char* kMe = "bake_nav";

/// A scratch folder for the game's data (preferences, the bake cache), removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orbel-bake-nav-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
      path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty())
      std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

/// Builds one school from its map, headless, the way the game's scene does, and looks at the
/// navigation mesh that the build loaded or baked.
class MapBaker {
 public:
  enum class Outcome { kCurrent, kWritten, kOutOfDate, kFailed };

  MapBaker(std::string assetsRoot, bool checkOnly)
      : assetsRoot_(std::move(assetsRoot)), checkOnly_(checkOnly) {}

  /// `map` relative to the assets folder ("maps/school.tmj").
  Outcome Run(const std::string& map) const {
    ScratchFolder data;
    if (data.path().empty()) {
      std::cerr << kMe << ": cannot make a scratch folder in "
                << std::filesystem::temp_directory_path().string() << "\n";
      return Outcome::kFailed;
    }
    eng::EngineConfig config;
    config.dataDir = data.path();
    config.assetsDir = assetsRoot_;
    config.seed = 1;
    eng::Engine engine(config);
    engine.scenes().Register("Bake", [&map](eng::Scene& s) { orbel::BuildSchoolFromMap(s, map); });
    engine.LoadSceneNow("Bake");

    const auto* surface = engine.FindComponent<eng::NavMeshSurface>(true);
    const std::string stored = std::filesystem::path(map).replace_extension(".nav").string();
    if (surface == nullptr || surface->storedMesh.empty()) {
      std::cerr << kMe << ": " << map << " builds no school (see the errors above)\n";
      return Outcome::kFailed;
    }
    if (engine.nav().meshOrigin() == eng::NavMeshOrigin::kStored) {
      std::cout << kMe << ": " << stored << " is up to date\n";
      return Outcome::kCurrent;
    }
    if (checkOnly_) {
      const bool missing = !std::filesystem::exists(surface->storedMesh);
      std::cerr << kMe << ": " << stored
                << (missing ? " is missing"
                            : " is out of date with " + map +
                                  " (the map, the game's geometry, the bake settings or the "
                                  "bake code changed since it was baked)")
                << ": run tools/bake-nav and commit " << stored << "\n";
      return Outcome::kOutOfDate;
    }
    if (!engine.nav().WriteBake(surface->settings, surface->storedMesh)) {
      std::cerr << kMe << ": " << stored << " could not be baked or written (see above)\n";
      return Outcome::kFailed;
    }
    std::cout << kMe << ": " << stored << " baked from " << map << "\n";
    return Outcome::kWritten;
  }

 private:
  std::string assetsRoot_;
  bool checkOnly_;
};

/// Every maps/*.tmj of the assets folder, relative to it, in name order.
std::vector<std::string> EveryMap(const std::string& assetsRoot) {
  std::vector<std::string> maps;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(assetsRoot) / "maps", error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".tmj")
      maps.push_back("maps/" + entry.path().filename().string());
  }
  std::sort(maps.begin(), maps.end());
  return maps;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{
      "Bakes each school map's navigation mesh and stores it beside the map "
      "(maps/school.nav by maps/school.tmj) where it is missing or out of date."};
  bool check = false;
  std::string assetsDir;
  std::vector<std::string> maps;
  cli.add_flag("--check", check,
               "Write nothing; fail when a stored mesh is missing or out of date");
  cli.add_option("--assets", assetsDir, "The game's data folder (default: where the game looks)");
  cli.add_option("maps", maps, "Maps relative to the data folder (default: every maps/*.tmj)");
  CLI11_PARSE(cli, argc, argv);

  eng::log::SetLevel(eng::log::Level::kWarning);
  const eng::AssetLocator assets(assetsDir);
  if (!assets.found()) {
    std::cerr << kMe << ": " << assets.NotFoundMessage() << "\n";
    return 1;
  }
  if (maps.empty())
    maps = EveryMap(assets.root());
  if (maps.empty()) {
    std::cerr << kMe << ": no maps/*.tmj in " << assets.root() << "\n";
    return 1;
  }

  const MapBaker baker(assets.root(), check);
  int outOfDate = 0;
  int failed = 0;
  for (const std::string& map : maps) {
    switch (baker.Run(map)) {
      case MapBaker::Outcome::kCurrent:
      case MapBaker::Outcome::kWritten:
        break;
      case MapBaker::Outcome::kOutOfDate:
        ++outOfDate;
        break;
      case MapBaker::Outcome::kFailed:
        ++failed;
        break;
    }
  }
  return failed > 0 || outOfDate > 0 ? 1 : 0;
}
