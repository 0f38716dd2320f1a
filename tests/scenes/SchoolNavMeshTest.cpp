// A school's navigation mesh is baked ahead of time and stored beside its map; the game loads it
// while it matches the map and bakes (and caches) afresh once the map has been edited.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshStore.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "scenes/SchoolScenes.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace orbel::map::test {
namespace {

namespace fs = std::filesystem;

/// What one start of the school saw of its navigation mesh.
struct Start {
  eng::NavMeshOrigin origin = eng::NavMeshOrigin::kNone;
  std::vector<eng::NavPath> paths;  // between the wander locations, in map order
  float northmost = 0.0f;           // [world z] how far north the hall's mesh reaches
  std::string log;
};

class SchoolNavMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(assets / "maps");
    WriteMap(GoodMap());
  }

  void WriteMap(const json& map) const { std::ofstream(mapFile) << map.dump(1); }

  /// Starts the school of the map with the player's data in `data`, the way the game does;
  /// with `storeBake`, also writes the bake beside the map as tools/bake-nav does.
  Start StartSchool(const fs::path& data, bool storeBake = false) const {
    eng::EngineConfig config;
    config.dataDir = data.string();
    config.assetsDir = assets.string();
    config.seed = 3;
    eng::Engine engine(config);
    engine.scenes().Register("School",
                             [](eng::Scene& s) { BuildSchoolFromMap(s, "maps/good.tmj"); });
    eng::test::LogCapture log;
    engine.LoadSceneNow("School");
    Start start;
    start.log = log.text();
    start.origin = engine.nav().meshOrigin();
    const auto* surface = engine.FindComponent<eng::NavMeshSurface>(true);
    EXPECT_NE(surface, nullptr) << start.log;
    if (surface == nullptr)
      return start;
    EXPECT_EQ(surface->storedMesh, storedFile);
    if (storeBake) {
      EXPECT_TRUE(engine.nav().WriteBake(surface->settings, surface->storedMesh));
    }

    const MapResult map = LoadMap(mapFile.string());
    EXPECT_TRUE(map.ok());
    const std::vector<const MapObject*> spots = map.map->OfType("WanderLocation");
    for (size_t i = 0; i + 1 < spots.size(); ++i)
      start.paths.push_back(engine.nav().CalculatePath(spots[i]->At(0.0f), spots[i + 1]->At(0.0f)));
    // Hall North's inside face is at z = 19 in the good map.
    const std::optional<glm::vec3> edge = engine.nav().SamplePosition({0.0f, 0.0f, 19.0f}, 3.0f);
    start.northmost = edge ? edge->z : -1e9f;
    return start;
  }

  static void ExpectSamePaths(const Start& actual, const Start& expected) {
    ASSERT_EQ(actual.paths.size(), expected.paths.size());
    ASSERT_FALSE(actual.paths.empty());
    for (size_t i = 0; i < actual.paths.size(); ++i) {
      SCOPED_TRACE("path " + std::to_string(i));
      EXPECT_TRUE(actual.paths[i].complete);
      EXPECT_EQ(actual.paths[i].corners, expected.paths[i].corners);
    }
    EXPECT_EQ(actual.northmost, expected.northmost);
  }

  eng::test::TempDir dir;
  const fs::path assets = dir.path() / "assets";
  const fs::path mapFile = assets / "maps" / "good.tmj";
  const fs::path storedFile = assets / "maps" / "good.nav";
};

TEST_F(SchoolNavMeshTest, TheStoredBakeLoadsUntilTheMapIsEditedThenTheBakeIsCached) {
  // No stored bake yet: the school bakes at load, like any modder's new map.
  const Start baked = StartSchool(dir.path() / "maker", true);
  EXPECT_EQ(baked.origin, eng::NavMeshOrigin::kBaked);
  ASSERT_TRUE(fs::is_regular_file(storedFile));

  const Start stored = StartSchool(dir.path() / "player");
  EXPECT_EQ(stored.origin, eng::NavMeshOrigin::kStored) << stored.log;
  ExpectSamePaths(stored, baked);
  EXPECT_FALSE(fs::exists(dir.path() / "player" / eng::NavMeshStore::kCacheFolder));

  // Hall North moved half a unit south: the stored bake is stale, the school bakes the map as
  // it now is and keeps that bake for the next start; the assets folder is left as it was.
  json map = GoodMap();
  Object(map, 3)["y"] = 8;
  WriteMap(map);
  const auto storedBytes = fs::file_size(storedFile);
  const auto storedTime = fs::last_write_time(storedFile);
  const Start edited = StartSchool(dir.path() / "player");
  EXPECT_EQ(edited.origin, eng::NavMeshOrigin::kBaked);
  EXPECT_NE(edited.log.find("good.nav is out of date"), std::string::npos) << edited.log;
  EXPECT_LT(edited.northmost, stored.northmost - 0.3f);
  EXPECT_EQ(fs::file_size(storedFile), storedBytes);
  EXPECT_EQ(fs::last_write_time(storedFile), storedTime);
  fs::remove(storedFile);
  ExpectSamePaths(edited, StartSchool(dir.path() / "fresh"));

  const Start next = StartSchool(dir.path() / "player");
  EXPECT_EQ(next.origin, eng::NavMeshOrigin::kCached) << next.log;
  ExpectSamePaths(next, edited);
  EXPECT_FALSE(fs::exists(storedFile));
}

TEST_F(SchoolNavMeshTest, ATruncatedStoredBakeIsNamedInAWarningAndTheSchoolStillStarts) {
  const Start baked = StartSchool(dir.path() / "maker", true);
  ASSERT_TRUE(fs::is_regular_file(storedFile));
  fs::resize_file(storedFile, fs::file_size(storedFile) / 3);

  const Start start = StartSchool(dir.path() / "player");
  EXPECT_EQ(start.origin, eng::NavMeshOrigin::kBaked);
  EXPECT_NE(start.log.find("[warning] Navigation: " + storedFile.string()), std::string::npos)
      << start.log;
  ExpectSamePaths(start, baked);
}

}  // namespace
}  // namespace orbel::map::test
