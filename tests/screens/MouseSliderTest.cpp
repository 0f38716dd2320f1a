// The menu's look-sensitivity slider and the "MouseSensitivity" preference.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Slider.h"
#include "screens/MouseSliderScript.h"

namespace orbel::test {
namespace {

// Needs a scene with a "MouseSlider" open, so call it after `Open("MainMenu")`.
eng::Slider& MenuSlider(ScreensWorld& world) {
  return *world.Object("MouseSlider").GetComponent<eng::Slider>();
}

TEST(MouseSlider, FirstLaunchStoresThePlayersDefault) {
  ScreensWorld world;
  ASSERT_FALSE(world.engine.prefs().HasKey("MouseSensitivity"));
  world.Open("MainMenu");
  EXPECT_FLOAT_EQ(MenuSlider(world).value(), 1.0f);
  ASSERT_TRUE(world.engine.prefs().HasKey("MouseSensitivity"));
  EXPECT_FLOAT_EQ(world.engine.prefs().GetFloat("MouseSensitivity"), 1.0f);
  EXPECT_EQ(world.TextOf("SensitivityValue"), "1.00");
}

TEST(MouseSlider, StartsAtTheStoredValueWithinItsRange) {
  struct Case {
    float stored;
    float shown;
  };
  // The range is 0.1 to 4: 2.5 lies inside and stays, 10 comes down to 4, and 0 and -3 both come
  // up to 0.1.
  for (const Case c : {Case{2.5f, 2.5f}, Case{10.0f, 4.0f}, Case{0.0f, 0.1f}, Case{-3.0f, 0.1f}}) {
    SCOPED_TRACE(c.stored);
    ScreensWorld world;
    // Stored before the menu opens, because `Open` already runs the frame in which the slider
    // takes its starting value.
    world.engine.prefs().SetFloat("MouseSensitivity", c.stored);
    world.Open("MainMenu");
    EXPECT_FLOAT_EQ(MenuSlider(world).value(), c.shown);
    // What the slider shows is what the player will get.
    EXPECT_FLOAT_EQ(world.engine.prefs().GetFloat("MouseSensitivity"), c.shown);
  }
}

TEST(MouseSlider, DraggingTheSliderStoresTheNewValue) {
  ScreensWorld world;
  world.Open("MainMenu");
  const eng::Rect track =
      world.Object("MouseSlider").GetComponent<eng::RectTransform>()->worldRect();
  // Pressed at the right end and dragged to the middle.
  world.source().BeginTouch(0, {track.x + track.width, track.center().y});
  world.Frames(1);
  world.Frames(1);
  // The finger is still down here, so the value is stored during the drag and does not wait for
  // the release.
  EXPECT_FLOAT_EQ(world.engine.prefs().GetFloat("MouseSensitivity"), 4.0f);
  EXPECT_EQ(world.TextOf("SensitivityValue"), "4.00");
  world.source().MoveTouch(0, track.center());
  world.Frames(1);
  world.source().EndTouch(0);
  world.Frames(1);
  // Halfway along the range: 0.1 + 0.5 * (4.0 - 0.1) = 2.05.
  EXPECT_NEAR(world.engine.prefs().GetFloat("MouseSensitivity"), 2.05f, 1e-3f);
  EXPECT_EQ(world.TextOf("SensitivityValue"), "2.05");
}

TEST(MouseSlider, TheSettingIsOnDiskOnceTheMenuIsLeft) {
  ScreensWorld world;
  world.Open("MainMenu");
  MenuSlider(world).SetValue(3.0f);
  world.Frames(1);
  world.Open("Results");  // the game would be running from here on, and may be killed
  // The engine is still alive at this point, so the file must have been written on leaving the
  // menu, not at shutdown.
  std::ifstream file(world.dataDir() / eng::Prefs::kFileName);
  ASSERT_TRUE(file.good());
  std::stringstream text;
  text << file.rdbuf();
  // Matches the start of the number, so both 3 and 3.0 in the file pass.
  EXPECT_NE(text.str().find("\"MouseSensitivity\": 3"), std::string::npos) << text.str();
}

TEST(MouseSlider, WithoutASliderItDoesNothing) {
  ScreensWorld world;
  world.engine.CreateObject("Lonely").AddComponent<MouseSliderScript>();
  world.Frames(2);
  // No default is stored either, unlike on a first launch with the slider present.
  EXPECT_FALSE(world.engine.prefs().HasKey("MouseSensitivity"));
}

}  // namespace
}  // namespace orbel::test
