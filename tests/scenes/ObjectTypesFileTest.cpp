#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "scenes/MapFixture.h"
#include "scenes/MapSchema.h"

namespace orbel::map {
namespace {

// Tiled reads the object types from the file shipped beside the maps; the game reads them from
// its own table. The file is written from the table, and this keeps the two equal.
TEST(ObjectTypesFileTest, MatchesTheGamesTable) {
  const std::filesystem::path file = test::AssetMapsDir() / "objecttypes.json";
  const std::string expected = ObjectTypesJson();
  if (const char* update = std::getenv("ORBEL_UPDATE_OBJECT_TYPES");
      update != nullptr && std::string(update) == "1") {
    std::ofstream(file, std::ios::binary) << expected;
    GTEST_SKIP() << "rewrote " << file;
  }
  EXPECT_TRUE(test::ReadText(file) == expected)
      << file.string() << " differs from the object types in src/scenes/MapSchema.cpp; rewrite "
      << "it with: ORBEL_UPDATE_OBJECT_TYPES=1 test_scenes --gtest_filter=ObjectTypesFileTest.*";
}

TEST(ObjectTypesFileTest, TheTiledProjectUsesIt) {
  const test::json project =
      test::json::parse(test::ReadText(test::AssetMapsDir() / "orbel.tiled-project"));
  EXPECT_EQ(project["objectTypesFile"], "objecttypes.json");
  EXPECT_EQ(project["folders"], test::json::array({"."}));
}

}  // namespace
}  // namespace orbel::map
