// The menus walked without a mouse: by keys alone and by a gamepad alone.
#include <string>

#include <gtest/gtest.h>

#include "ScreensWorld.h"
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
  EXPECT_EQ(Marked(), "ExitButton");
  Key(KeyCode::kUpArrow);
  EXPECT_EQ(Marked(), "HowToPlayButton");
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
  for (int i = 0; i < 3 && Marked() != "MouseSlider"; ++i)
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
