// What a player meets when pausing and leaving the window: the pause menu with its keys, the
// pause on losing the focus with the sound held, and the hint for what "Action" would take.
#include <string>

#include <gtest/gtest.h>

#include "SandboxWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/platform/Devices.h"
#include "engine/platform/HeadlessDeviceSource.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace orbel::test {
namespace {

class SandboxPause : public ::testing::Test {
 protected:
  std::string TextOf(const std::string& name) {
    return world.Object(name).GetComponent<eng::Text>()->text;
  }
  void Click(const std::string& name) {
    ASSERT_TRUE(world.engine.ui().Click(world.Object(name))) << name;
    world.Frames(2);
  }

  SandboxWorld world;
};

TEST_F(SandboxPause, ThePauseMenuResumesAndNamesItsKeys) {
  EXPECT_FALSE(world.Object("PauseMenu").activeInHierarchy());
  world.Press("Pause");
  world.Frame();
  ASSERT_TRUE(world.gc().isGamePaused());
  EXPECT_TRUE(world.Object("PauseMenu").activeInHierarchy());
  const std::string keys = TextOf("PauseKeys");
  EXPECT_NE(keys.find("Escape"), std::string::npos) << keys;
  EXPECT_NE(keys.find("Backspace"), std::string::npos) << keys;

  // How to Play opens over it and closes again.
  Click("PauseHowToPlayButton");
  EXPECT_TRUE(world.Object("HowToPlayScreen").activeInHierarchy());
  EXPECT_NE(TextOf("Instructions").find("Backspace quits"), std::string::npos);
  Click("PauseBackButton");
  EXPECT_FALSE(world.Object("HowToPlayScreen").activeInHierarchy());

  Click("ResumeButton");
  EXPECT_FALSE(world.gc().isGamePaused());
  EXPECT_FALSE(world.Object("PauseMenu").activeInHierarchy());
  EXPECT_EQ(world.engine.time().timeScale(), 1.0f);
}

TEST_F(SandboxPause, QuitLeavesForTheMainMenu) {
  world.Press("Pause");
  world.Frame();
  Click("QuitToMenuButton");
  world.Frames(2);
  EXPECT_EQ(world.engine.activeScene().name(), "MainMenu");
}

TEST_F(SandboxPause, LeavingTheWindowPausesTheGameAndHoldsTheSound) {
  eng::Application& app = world.engine.application();
  app.SetFocused(false);
  world.Frame();
  EXPECT_TRUE(world.gc().isGamePaused());
  EXPECT_TRUE(world.engine.audio().listenerPause());
  // Back again: the sound plays on, the game waits in its pause menu.
  app.SetFocused(true);
  world.Frame();
  EXPECT_FALSE(world.engine.audio().listenerPause());
  EXPECT_TRUE(world.gc().isGamePaused());
  EXPECT_TRUE(world.Object("PauseMenu").activeInHierarchy());
}

TEST_F(SandboxPause, LeavingDuringTheQuizLeavesTheQuizAsItIs) {
  world.Press("Action");  // the first notebook stands in front of the player
  ASSERT_TRUE(world.quizOpen());
  world.engine.application().SetFocused(false);
  world.Frame();
  EXPECT_FALSE(world.gc().isGamePaused());
  EXPECT_FALSE(world.Object("PauseMenu").activeInHierarchy());
  world.engine.application().SetFocused(true);
  world.Frame();
  EXPECT_TRUE(world.quizOpen());
}

TEST_F(SandboxPause, TheHintNamesWhatActionTakes) {
  world.Frame();
  EXPECT_EQ(TextOf("ActionHint"), "E / ACTION: take the notebook");
  world.TurnTo(180.0f);  // away from it
  world.Frame();
  EXPECT_EQ(TextOf("ActionHint"), "");
}

}  // namespace
}  // namespace orbel::test

namespace orbel::test {
namespace {

/// The quiz answered on a touch screen, with the number pad instead of a system keyboard.
TEST(SandboxNumberPad, ShowsForTouchAndTypesTheAnswer) {
  SandboxWorld world;
  eng::HeadlessDeviceSource& source = *world.engine.devices().headless();
  world.Press("Action");  // the first notebook stands in front of the player
  ASSERT_TRUE(world.quizOpen());
  world.Frame();
  EXPECT_FALSE(world.Object("NumberPad").activeInHierarchy()) << "no touch yet";

  // A finger somewhere harmless brings the on-screen controls, and the pad, up.
  source.BeginTouch(9, {640, 700});
  world.Frame();
  source.EndTouch(9);
  world.Frames(2);
  ASSERT_TRUE(world.Object("NumberPad").activeInHierarchy());

  auto& field = *world.Object("PlayerAnswer").GetComponent<eng::InputField>();
  for (const char* key : {"Key 1", "Key 2", "Key 3", "Key DEL", "Key -"})
    ASSERT_TRUE(world.engine.ui().Click(world.Object(key))) << key;
  EXPECT_EQ(field.text(), "-12");
  ASSERT_TRUE(world.engine.ui().Click(world.Object("Key -")));
  EXPECT_EQ(field.text(), "12");
}

/// The quiz answered with a gamepad alone: its first button brings the pad up, the d-pad walks
/// the keys and A presses them, OK included.
TEST(SandboxNumberPad, AGamepadAloneAnswers) {
  SandboxWorld world;
  eng::HeadlessDeviceSource& source = *world.engine.devices().headless();
  source.ConnectGamepad(true);
  world.Press("Action");
  ASSERT_TRUE(world.quizOpen());
  world.Frame();
  EXPECT_FALSE(world.Object("NumberPad").activeInHierarchy());
  world.Key(eng::KeyCode::kGamepadDpadUp);
  ASSERT_TRUE(world.Object("NumberPad").activeInHierarchy()) << "a pad button shows the pad";
  const auto marked = [&world] {
    const eng::GameObject* mark = world.engine.Find("FocusMark");
    return mark != nullptr ? mark->transform().parent()->gameObject().name() : std::string();
  };
  ASSERT_NE(marked(), "") << "the d-pad marks a control of the quiz";
  // Walk to "Key 7", the pad's top left: up and left until it stops moving.
  for (int i = 0; i < 8; ++i)
    world.Key(eng::KeyCode::kGamepadDpadUp);
  for (int i = 0; i < 8; ++i)
    world.Key(eng::KeyCode::kGamepadDpadLeft);
  ASSERT_EQ(marked(), "Key 7");
  world.Key(eng::KeyCode::kGamepadA);
  world.Key(eng::KeyCode::kGamepadDpadRight);
  world.Key(eng::KeyCode::kGamepadA);
  auto& field = *world.Object("PlayerAnswer").GetComponent<eng::InputField>();
  EXPECT_EQ(field.text(), "78");
  // A key of the keyboard hands the answer back to typing: the pad goes, the answer stays.
  world.Key(eng::KeyCode::kDownArrow);
  EXPECT_FALSE(world.Object("NumberPad").activeInHierarchy());
  EXPECT_EQ(field.text(), "78");
}

}  // namespace
}  // namespace orbel::test

namespace orbel::test {
namespace {

TEST(SandboxPauseKeys, ThePauseMenuWalksByKeys) {
  SandboxWorld world;
  world.Press("Pause");
  world.Frame();
  ASSERT_TRUE(world.gc().isGamePaused());
  world.Key(eng::KeyCode::kDownArrow);
  world.Key(eng::KeyCode::kDownArrow);
  ASSERT_NE(world.engine.Find("FocusMark"), nullptr);
  const auto marked = [&world] {
    const eng::GameObject* mark = world.engine.Find("FocusMark");
    return mark != nullptr ? mark->transform().parent()->gameObject().name() : std::string();
  };
  EXPECT_EQ(marked(), "PauseSettingsButton");
  world.Key(eng::KeyCode::kReturn);
  const eng::GameObject* settings = world.engine.Find("SettingsScreen");
  ASSERT_NE(settings, nullptr) << "Return on Settings opens the panel";
  world.Key(eng::KeyCode::kDownArrow);
  EXPECT_NE(marked().find("Button"), std::string::npos) << marked();
  EXPECT_NE(marked().find("Settings"), 0u) << "the mark is on the panel, not the menu under it";
  // Its Back button leads back to the menu.
  world.engine.ui().Click(*world.engine.Find("SettingsBackButton"));
  world.Frame();
  EXPECT_EQ(world.engine.Find("SettingsScreen"), nullptr);
  world.Key(eng::KeyCode::kUpArrow);
  world.Key(eng::KeyCode::kUpArrow);
  EXPECT_EQ(marked(), "ResumeButton");
  world.Key(eng::KeyCode::kReturn);  // Resume
  world.Frame();
  EXPECT_FALSE(world.gc().isGamePaused());
}

}  // namespace
}  // namespace orbel::test

namespace orbel::test {
namespace {

TEST(SandboxTouchAndGameOver, TheTouchControlsStayOffTheGameOverPanel) {
  SandboxWorld world;
  eng::HeadlessDeviceSource& source = *world.engine.devices().headless();
  source.BeginTouch(9, {640, 700});
  world.Frame();
  source.EndTouch(9);
  world.Frames(2);
  ASSERT_TRUE(world.Object("TouchControls").activeSelf());
  world.player().gameOver = true;  // caught
  world.Frames(2);
  EXPECT_FALSE(world.Object("TouchControls").activeSelf());
  world.player().gameOver = false;  // play resumes
  world.Frames(2);
  EXPECT_TRUE(world.Object("TouchControls").activeSelf());
}

}  // namespace
}  // namespace orbel::test
