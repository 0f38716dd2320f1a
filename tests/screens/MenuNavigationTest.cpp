// The menus walked without a mouse: by keys alone and by a gamepad alone.
#include <string>

#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "engine/core/Prefs.h"
#include "engine/platform/KeyCode.h"
#include "engine/ui/Slider.h"
#include "screens/MenuNavigation.h"

namespace orbel::test {
namespace {

using eng::KeyCode;

class MenuWalk : public ::testing::Test {
 protected:
  void SetUp() override { world.Open("MainMenu"); }
  /// A key down and up, a frame each.
  void Key(KeyCode key) {
    world.source().PressKey(key);
    world.Frames(1);
    world.source().ReleaseKey(key);
    world.Frames(1);
  }
  std::string Marked() {
    const auto* nav = world.engine.FindComponent<MenuNavigation>();
    const eng::GameObject* marked = nav != nullptr ? nav->selected() : nullptr;
    return marked != nullptr ? marked->name() : "";
  }

  ScreensWorld world;
};

TEST_F(MenuWalk, NothingIsMarkedUntilAKeyMovesTheMark) {
  EXPECT_EQ(Marked(), "");
  Key(KeyCode::kDownArrow);
  EXPECT_EQ(Marked(), "StartButton");
  ASSERT_NE(world.engine.Find("FocusMark"), nullptr) << "the mark is visible";
  Key(KeyCode::kDownArrow);
  EXPECT_EQ(Marked(), "HowToPlayButton");
  Key(KeyCode::kTab);
  EXPECT_EQ(Marked(), "SettingsButton");
  Key(KeyCode::kTab);
  EXPECT_EQ(Marked(), "ExitButton");
  Key(KeyCode::kUpArrow);
  EXPECT_EQ(Marked(), "SettingsButton");
}

TEST_F(MenuWalk, TheSettingsAreSetByKeysAlone) {
  for (int i = 0; i < 3; ++i)
    Key(KeyCode::kDownArrow);
  ASSERT_EQ(Marked(), "SettingsButton");
  Key(KeyCode::kReturn);
  ASSERT_NE(world.engine.Find("SettingsScreen"), nullptr);
  // Down to the first row's slider (master volume), and left turns it down.
  Key(KeyCode::kDownArrow);
  Key(KeyCode::kDownArrow);
  ASSERT_EQ(Marked(), "MasterVolumeSlider");
  Key(KeyCode::kLeftArrow);
  EXPECT_LT(world.engine.prefs().GetFloat("MasterVolume", 1.0f), 1.0f);
  // Escape leaves the panel for the menu, with the menu's mark back in reach.
  Key(KeyCode::kEscape);
  EXPECT_EQ(world.engine.Find("SettingsScreen"), nullptr);
  EXPECT_EQ(world.sceneName(), "MainMenu");
}

TEST_F(MenuWalk, ReturnOpensTheInstructionsAndEscapeComesBack) {
  Key(KeyCode::kDownArrow);
  Key(KeyCode::kDownArrow);
  Key(KeyCode::kReturn);
  ASSERT_NE(world.engine.Find("HowToPlayScreen"), nullptr);
  // Only the panel's Back is in reach while it covers the menu.
  Key(KeyCode::kDownArrow);
  EXPECT_EQ(Marked(), "BackButton");
  Key(KeyCode::kEscape);
  EXPECT_EQ(world.engine.Find("HowToPlayScreen"), nullptr);
}

TEST_F(MenuWalk, ASliderTakesLeftAndRight) {
  Key(KeyCode::kTab);
  for (int i = 0; i < 4 && Marked() != "MouseSlider"; ++i)
    Key(KeyCode::kTab);
  ASSERT_EQ(Marked(), "MouseSlider");
  auto* slider = world.Object("MouseSlider").GetComponent<eng::Slider>();
  const float before = slider->value();
  Key(KeyCode::kRightArrow);
  EXPECT_GT(slider->value(), before);
}

TEST_F(MenuWalk, AGamepadAloneStartsTheGame) {
  world.source().ConnectGamepad(true);
  Key(KeyCode::kGamepadDpadDown);
  EXPECT_EQ(Marked(), "StartButton");
  Key(KeyCode::kGamepadA);
  world.Frames(2);
  EXPECT_EQ(world.sceneName(), "School");
}

}  // namespace
}  // namespace orbel::test
