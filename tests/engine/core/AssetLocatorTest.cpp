/*
 * Checks how the folder that holds the game data is found, using real folders in a scratch tree. A
 * place counts as data when it has a `maps` folder inside, so the fixture can build places that
 * have one, lack one or are absent altogether. An explicitly given folder is judged alone, while
 * FirstOf walks a list in order and stops at the first hit. In both cases searched() tells which
 * places were looked at, and the failure message is built around those same places.
 */
#include "engine/core/AssetLocator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// A scratch tree of candidate folders; `Data` makes one that holds game data.
class AssetLocatorTest : public ::testing::Test {
 protected:
  std::string Data(const std::string& name) const {
    // Parents are made too, so `name` may be nested, as in "game/assets". Folder() then finds the
    // directory in place and just returns its path.
    fs::create_directories(dir.path() / name / "maps");
    return Folder(name);
  }
  std::string Folder(const std::string& name) const {
    fs::create_directories(dir.path() / name);
    return (dir.path() / name).string();
  }
  // Creates nothing, so the locator is handed a place that is not on disk.
  std::string Missing(const std::string& name) const { return (dir.path() / name).string(); }

  test::TempDir dir{"orbel-assets"};
};

TEST_F(AssetLocatorTest, AnExplicitFolderWithMapsIsTheRootWrittenPlainly) {
  const std::string assets = Data("game/assets");
  // The argument reads ".../game/./assets/", the empty last part adding the slash. The expected
  // root has neither the dot nor the slash, so the locator has to tidy the path before it stores
  // it.
  const AssetLocator locator((dir.path() / "game" / "." / "assets" / "").string());

  EXPECT_TRUE(locator.found());
  EXPECT_EQ(locator.root(), assets);
  EXPECT_THAT(locator.searched(), ElementsAre(assets));
  EXPECT_EQ(locator.Path("maps/school.tmj"), assets + "/maps/school.tmj");
}

TEST_F(AssetLocatorTest, AnExplicitFolderWithoutMapsFailsAloneAndSaysWhy) {
  // A regular file named `maps` must not count as a maps folder. The temporary stream closes at
  // the end of the statement, so the file is on disk before the locator looks.
  std::ofstream(Folder("file-not-folder") + "/maps") << "not a folder";
  struct Case {
    std::string folder;
    std::string why;
  };
  const std::vector<Case> cases = {
      {Missing("nowhere"), " is not a folder"},
      {Folder("empty"), " has no maps folder"},
      {dir.path().string() + "/file-not-folder", " has no maps folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const AssetLocator locator(c.folder);
    // No fall-back to the usual places, even where one of them holds data.
    EXPECT_FALSE(locator.found());
    EXPECT_EQ(locator.root(), "");
    EXPECT_EQ(locator.Path("maps/school.tmj"), "");
    EXPECT_THAT(locator.searched(), ElementsAre(c.folder));
    EXPECT_EQ(locator.NotFoundMessage(), "no game data found: " + c.folder + c.why +
                                             "; point --assets at the game's assets folder");
  }
}

TEST_F(AssetLocatorTest, TheSearchStopsAtTheFirstPlaceWithData) {
  const std::string empty = Folder("empty");
  const std::string missing = Missing("missing");
  const std::string first = Data("first");
  const std::string second = Data("second");

  // `second` has data as well, but the walk ends at `first`, so three of the four places appear in
  // searched().
  const AssetLocator locator = AssetLocator::FirstOf({empty, missing, first, second});

  EXPECT_EQ(locator.root(), first);
  EXPECT_THAT(locator.searched(), ElementsAre(empty, missing, first));
}

TEST_F(AssetLocatorTest, AFailedSearchNamesEveryPlaceInOrder) {
  const std::string a = Folder("a");
  const std::string b = Missing("b");

  const AssetLocator locator = AssetLocator::FirstOf({a, b});

  EXPECT_FALSE(locator.found());
  EXPECT_EQ(locator.NotFoundMessage(), "no game data found: looked in " + a + ", " + b +
                                           "; point --assets at the game's assets folder");
}

TEST_F(AssetLocatorTest, TheUsualPlacesStartBesideTheBinary) {
  const fs::path bin = dir.path() / "prefix" / "bin";

  const std::vector<std::string> places = AssetLocator::DefaultPlaces(bin);

  // Then the configured prefix and, in development builds, the source tree: where those are
  // depends on the build, so only their form is checked.
  ASSERT_GE(places.size(), 2u);
  // `bin` is never created: the places are worked out from the path alone. The second one swaps
  // the last part, so prefix/bin leads to prefix/share/orbel.
  EXPECT_EQ(places[0], (bin / "assets").string());
  EXPECT_EQ(places[1], (dir.path() / "prefix" / "share" / "orbel").string());
  for (const std::string& place : places) {
    EXPECT_TRUE(fs::path(place).is_absolute()) << place;
    // A count of one for each place means that the list has no duplicates.
    EXPECT_EQ(std::count(places.begin(), places.end(), place), 1) << place;
  }
}

TEST_F(AssetLocatorTest, TheEngineUsesTheConfiguredFolder) {
  const std::string assets = Data("assets");
  EngineConfig config;
  config.dataDir = Folder("data");
  config.assetsDir = assets;

  Engine engine(config);

  EXPECT_EQ(engine.assets().root(), assets);
}

}  // namespace
}  // namespace eng
