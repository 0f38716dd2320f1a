// The sandbox played with fingers, keys and the mouse through the device source: the on-screen
// controls, the desktop input and the switch between them.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "SandboxWorld.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/Devices.h"
#include "engine/platform/HeadlessDeviceSource.h"
#include "engine/platform/KeyCode.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/DataBase.h"
#include "input/QuizKeyboard.h"

namespace orbel::test {
namespace {

/// The sandbox with a finger, a keyboard and a mouse. The headless screen is 1280 x 720
/// pixels, so one canvas unit is one pixel.
class SandboxDevices : public ::testing::Test {
 protected:
  eng::HeadlessDeviceSource& Source() { return *world.engine.devices().headless(); }
  eng::GameObject& Controls() { return world.Object("TouchControls"); }

  /// [pixels] the centre of a widget on the screen.
  glm::vec2 CentreOf(const std::string& name) {
    return world.Object(name).GetComponent<eng::RectTransform>()->worldRect().center();
  }

  /// A finger down and up on `at`, a frame each; the frame after the lift reads the press.
  void Tap(glm::vec2 at, int finger = 1) {
    Source().BeginTouch(finger, at);
    world.Frame();
    Source().EndTouch(finger);
    world.Frame();
  }
  /// Lays a finger somewhere harmless, which brings the hidden controls up.
  void ShowControls() {
    Tap({640, 700}, 9);
    ASSERT_TRUE(Controls().activeSelf());
    world.Frame();  // the controls wake
  }
  /// A finger pressed at `from`, moved to `to` over `steps` frames, held for `hold` frames.
  void Drag(int finger, glm::vec2 from, glm::vec2 to, int steps, int hold) {
    Source().BeginTouch(finger, from);
    world.Frame();
    for (int i = 1; i <= steps; ++i) {
      Source().MoveTouch(finger, from + (to - from) * (static_cast<float>(i) / steps));
      world.Frame();
    }
    world.Frames(hold);
  }
  /// [units] how far the player went along its heading at the start.
  float Forward(glm::vec2 start, float headingDegrees) {
    const float h = glm::radians(headingDegrees);
    return glm::dot(world.Where() - start, glm::vec2(std::sin(h), std::cos(h)));
  }

  SandboxWorld world;
};

TEST_F(SandboxDevices, WiredForEveryKindOfPlayer) {
  // The quiz's keyboard finds the quiz through the registry.
  ASSERT_NE(DataBase::instance, nullptr);
  ASSERT_TRUE(DataBase::instance->mathGame);
  const auto* keyboard = world.engine.FindComponent<QuizKeyboard>(true);
  ASSERT_NE(keyboard, nullptr);
  EXPECT_EQ(keyboard->quiz.get(), DataBase::instance->mathGame.get());

  // Every on-screen control sits under the one root, and the use button is the controller's.
  for (const char* name :
       {"Joystick", "LookZone", "Btn Run", "Btn Action", "Btn Jump", "Btn Look Behind", "Btn Pause",
        "Btn Quit", "Slot 1", "Slot 2", "Slot 3", "Previous Item", "Next Item"}) {
    const eng::Transform* t = &world.Object(name).transform();
    while (t->parent() != nullptr)
      t = t->parent();
    EXPECT_EQ(&t->gameObject(), &Controls()) << name;
  }
  EXPECT_EQ(world.gc().btnUse->transform().parent(), &Controls().transform());

  // Headless, they wait for a first touch.
  EXPECT_FALSE(Controls().activeSelf());
}

TEST_F(SandboxDevices, ControlsAreFingerSizedAndKeepOffTheHud) {
  constexpr float kFingerUnits = 44.0f * 1280.0f / 568.0f;
  ShowControls();
  world.gc().btnUse->SetActive(true);  // as when an item is selected
  world.Frame();
  std::vector<std::pair<std::string, eng::Rect>> targets;
  for (const char* name : {"Btn Run", "Btn Action", "Btn Jump", "Btn Look Behind", "Btn Pause",
                           "BtnUse", "Slot 1", "Slot 2", "Slot 3", "Previous Item", "Next Item"}) {
    const eng::Rect r = world.Object(name).GetComponent<eng::RectTransform>()->worldRect();
    // 44 points on the narrowest landscape phone, whose 568 points are 1280 canvas units.
    EXPECT_GE(std::min(r.width, r.height), kFingerUnits) << name;
    targets.emplace_back(name, r);
  }
  auto overlaps = [](const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
  };
  const eng::Rect stick = world.Object("Joystick").GetComponent<eng::RectTransform>()->worldRect();
  const eng::Rect look = world.Object("LookZone").GetComponent<eng::RectTransform>()->worldRect();
  for (std::size_t i = 0; i < targets.size(); ++i) {
    for (std::size_t j = i + 1; j < targets.size(); ++j) {
      EXPECT_FALSE(overlaps(targets[i].second, targets[j].second))
          << targets[i].first << " / " << targets[j].first;
      const float apart = glm::distance(targets[i].second.center(), targets[j].second.center());
      EXPECT_GE(apart, kFingerUnits) << targets[i].first << " / " << targets[j].first;
    }
    EXPECT_FALSE(overlaps(targets[i].second, stick)) << targets[i].first;
    EXPECT_FALSE(overlaps(targets[i].second, look)) << targets[i].first;
  }
  for (const char* hud : {"NotebookCount", "StaminaBar", "ItemText"}) {
    const eng::Rect r = world.Object(hud).GetComponent<eng::RectTransform>()->worldRect();
    EXPECT_FALSE(overlaps(r, stick)) << hud;
    EXPECT_FALSE(overlaps(r, look)) << hud;
    for (const auto& [name, target] : targets)
      EXPECT_FALSE(overlaps(r, target)) << hud << " / " << name;
  }
}

TEST_F(SandboxDevices, TheJoystickWalksAndTheSwipeTurns) {
  ShowControls();
  const glm::vec2 start = world.Where();
  const float heading = world.Heading();

  // Up on the stick, a knob's size: full speed ahead.
  const glm::vec2 stick = CentreOf("Joystick");
  Drag(1, stick, stick + glm::vec2(0, 120), 3, 30);
  EXPECT_FLOAT_EQ(world.Input().GetAxis("Vertical"), 1.0f);
  EXPECT_GT(Forward(start, heading), 3.0f);
  Source().EndTouch(1);
  world.Frames(2);
  EXPECT_FLOAT_EQ(world.Input().GetAxis("Vertical"), 0.0f);
  const glm::vec2 stopped = world.Where();
  world.Frames(10);
  EXPECT_LT(glm::distance(world.Where(), stopped), 0.3f);

  // A swipe of 100 pixels to the right in the look zone turns the player right by 20 degrees.
  const glm::vec2 look = CentreOf("LookZone");
  Drag(2, look, look + glm::vec2(100, 0), 4, 3);
  EXPECT_NEAR(SandboxWorld::Wrap(world.Heading() - heading), 20.0f, 0.5f);
  Source().EndTouch(2);
  world.Frames(2);
  EXPECT_FLOAT_EQ(world.Input().GetAxis("Mouse X"), 0.0f);
}

TEST_F(SandboxDevices, KeysAndTheLockedMouseDoTheSameAndHideTheControls) {
  ShowControls();
  const glm::vec2 start = world.Where();
  const float heading = world.Heading();
  Source().PressKey(eng::KeyCode::kW);
  world.Frames(30);
  EXPECT_FALSE(Controls().activeSelf());
  EXPECT_GT(Forward(start, heading), 3.0f);
  Source().ReleaseKey(eng::KeyCode::kW);
  world.Frames(3);
  EXPECT_FLOAT_EQ(world.Input().GetAxis("Vertical"), 0.0f);

  // While playing the pointer is locked, and mouse motion turns: 100 pixels right, 20 degrees.
  EXPECT_EQ(world.engine.devices().cursor().lockState, eng::CursorLockMode::kLocked);
  const float before = world.Heading();
  Source().MoveMouseBy({100, 0});
  world.Frames(3);
  EXPECT_NEAR(SandboxWorld::Wrap(world.Heading() - before), 20.0f, 0.5f);

  // Paused, the pointer is free.
  Source().PressKey(eng::KeyCode::kEscape);
  world.Frames(2);
  EXPECT_TRUE(world.gc().isGamePaused());
  EXPECT_NE(world.engine.devices().cursor().lockState, eng::CursorLockMode::kLocked);
}

TEST_F(SandboxDevices, ControlsHiddenUnderAFingerLetGo) {
  // A key pressed while fingers hold the stick and swipe hides the controls: the player must
  // not walk or spin on by itself afterwards.
  ShowControls();
  const glm::vec2 stick = CentreOf("Joystick");
  const glm::vec2 look = CentreOf("LookZone");
  Source().BeginTouch(1, stick);
  Source().BeginTouch(2, look);
  world.Frame();
  Source().MoveTouch(1, stick + glm::vec2(0, 120));
  Source().MoveTouch(2, look + glm::vec2(30, 0));
  world.Frame();
  ASSERT_FLOAT_EQ(world.Input().GetAxis("Vertical"), 1.0f);
  ASSERT_GT(world.Input().GetAxis("Mouse X"), 0.0f);

  Source().PressKey(eng::KeyCode::kLeftShift);
  world.Frames(2);
  EXPECT_FALSE(Controls().activeSelf());
  EXPECT_FLOAT_EQ(world.Input().GetAxis("Vertical"), 0.0f);
  EXPECT_FLOAT_EQ(world.Input().GetAxis("Mouse X"), 0.0f);
  const glm::vec2 where = world.Where();
  const float heading = world.Heading();
  world.Frames(20);
  EXPECT_LT(glm::distance(world.Where(), where), 0.3f);
  EXPECT_NEAR(world.Heading(), heading, 0.01f);
}

TEST_F(SandboxDevices, NumberKeysPickASlotAndEActs) {
  Source().PressKey(eng::KeyCode::kAlpha3);
  world.Frame();
  EXPECT_EQ(world.gc().itemSelected, 2);
  Source().ReleaseKey(eng::KeyCode::kAlpha3);
  Source().PressKey(eng::KeyCode::kAlpha1);
  world.Frame();
  EXPECT_EQ(world.gc().itemSelected, 0);
  Source().ReleaseKey(eng::KeyCode::kAlpha1);

  // The notebook ahead opens the quiz, and releasing E lets "Action" go.
  Source().PressKey(eng::KeyCode::kE);
  world.Frames(3);
  EXPECT_TRUE(world.quizOpen());
  Source().ReleaseKey(eng::KeyCode::kE);
  world.Frames(2);
  EXPECT_FALSE(world.Input().GetButton("Action"));
}

TEST_F(SandboxDevices, KeysAtRestLeaveScriptedInputAlone) {
  world.Input().SetAxis("Vertical", 0.5f);
  world.Input().SetAxis("Mouse X", 0.25f);
  world.Input().SetButton("Run", true);
  world.Frames(5);
  EXPECT_FLOAT_EQ(world.Input().GetAxis("Vertical"), 0.5f);
  EXPECT_FLOAT_EQ(world.Input().GetAxis("Mouse X"), 0.25f);
  EXPECT_TRUE(world.Input().GetButton("Run"));
}

TEST_F(SandboxDevices, TheActionButtonOpensTheQuizAndTheKeyboardAnswersIt) {
  ShowControls();
  // The first notebook stands in front of the player.
  Tap(CentreOf("Btn Action"));
  world.Frame();
  ASSERT_TRUE(world.quizOpen());
  EXPECT_EQ(world.gc().notebooks, 1);
  world.Frame();  // the quiz takes the keyboard

  MathGameScript& quiz = world.quiz();
  Source().TypeText(world.RightAnswer());
  world.Frame();
  Source().PressKey(eng::KeyCode::kReturn);
  world.Frame();
  Source().ReleaseKey(eng::KeyCode::kReturn);
  world.Frame();
  EXPECT_EQ(quiz.results[0]->texture, quiz.correct);
  EXPECT_EQ(quiz.problemForTest(), 2);

  const std::string wrong = MathGameScript::FormatNumber(quiz.solutionForTest() + 1.0f);
  Source().TypeText(wrong);
  world.Frame();
  Source().PressKey(eng::KeyCode::kReturn);
  world.Frames(2);
  EXPECT_EQ(quiz.results[1]->texture, quiz.incorrect);
  EXPECT_TRUE(world.gc().spoopMode);
}

TEST_F(SandboxDevices, TheItemBarTakesTaps) {
  ShowControls();
  GameControllerScript& gc = world.gc();
  Tap(CentreOf("Slot 3"));
  EXPECT_EQ(gc.itemSelected, 2);
  EXPECT_FLOAT_EQ(gc.itemSelect->worldRect().center().x, CentreOf("Slot 3").x);
  Tap(CentreOf("Next Item"));
  EXPECT_EQ(gc.itemSelected, 0);
  Tap(CentreOf("Previous Item"));
  EXPECT_EQ(gc.itemSelected, 2);
  Tap(CentreOf("Slot 2"));
  EXPECT_EQ(gc.itemSelected, 1);
  // The highlight sits on the tapped slot's image.
  EXPECT_FLOAT_EQ(
      gc.itemSelect->worldRect().center().x,
      gc.itemSlot[1]->gameObject().GetComponent<eng::RectTransform>()->worldRect().center().x);
}

TEST_F(SandboxDevices, PauseByTouchShowsQuitWhichLeavesForTheMenu) {
  ShowControls();
  EXPECT_FALSE(world.Object("Btn Quit").activeSelf());
  Tap(CentreOf("Btn Pause"));
  world.Frame();
  ASSERT_TRUE(world.gc().isGamePaused());
  EXPECT_TRUE(world.Object("Btn Quit").activeSelf());

  // Tapping pause again resumes, and the quit button goes.
  Tap(CentreOf("Btn Pause"));
  world.Frame();
  EXPECT_FALSE(world.gc().isGamePaused());
  EXPECT_FALSE(world.Object("Btn Quit").activeSelf());

  Tap(CentreOf("Btn Pause"));
  world.Frame();
  Tap(CentreOf("Btn Quit"));
  world.Frames(2);
  EXPECT_EQ(world.engine.activeScene().name(), kMainMenuScene);
}

}  // namespace
}  // namespace orbel::test
