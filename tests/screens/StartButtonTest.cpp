// The main menu's start button when the school cannot be built: the menu shows why and stays.
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "engine/ui/Text.h"
#include "screens/StartButton.h"

namespace orbel::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(StartButton, AFaultFoundBeforeLoadingIsShownAndStartWorksOnceItIsGone) {
  ScreensWorld world;
  world.Open("MainMenu");
  auto* start = world.Object("StartButton").GetComponent<StartButton>();
  ASSERT_NE(start, nullptr);
  std::string fault = "maps/school.tmj: object 12 (Notebook): no \"number\" property";
  int checks = 0;
  start->precheck = [&] {
    ++checks;
    return fault;
  };
  EXPECT_EQ(world.engine.Find("MapProblem"), nullptr) << "hidden while there is nothing to say";

  world.Tap("StartButton");
  world.Frames(1);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(world.sceneName(), "MainMenu") << "the school is not loaded";
  ASSERT_NE(world.engine.Find("MapProblem"), nullptr);
  // Appended, not added up: GCC 12 misreads `std::string(...) + "\n" + ...` as writing past a
  // temporary when the test headers come precompiled.
  std::string expected = StartButton::kProblemHeading;
  expected += '\n';
  expected += fault;
  EXPECT_EQ(world.TextOf("MapProblem"), expected);

  // The map is mended while the menu is open: the next press loads the school.
  fault.clear();
  world.Tap("StartButton");
  world.Frames(1);
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(world.sceneName(), "School");
}

TEST(StartButton, TheMenuChecksTheSchoolMapInTheGamesDataFolder) {
  eng::test::TempDir assets("orbel-menu-assets");
  std::filesystem::create_directories(assets.path() / "maps");
  std::ofstream(assets.path() / "maps" / "school.tmj") << "{ not a map";
  ScreensWorld world(assets.path().string());
  world.Open("MainMenu");

  world.Tap("StartButton");
  world.Frames(1);

  EXPECT_EQ(world.sceneName(), "MainMenu");
  const std::string shown = world.TextOf("MapProblem");
  std::string heading = StartButton::kProblemHeading;
  heading += '\n';
  EXPECT_THAT(shown, StartsWith(heading));
  EXPECT_THAT(shown, HasSubstr("school.tmj"));
}

}  // namespace
}  // namespace orbel::test
