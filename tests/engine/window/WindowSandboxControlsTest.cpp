// The sandbox played through a real (offscreen) SDL window: fingers, keys and the mouse arrive
// as SDL events, and the player moves, turns and answers the quiz.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "WindowOffscreen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Devices.h"
#include "engine/platform/sdl/SdlDeviceSource.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/GameControllerScript.h"
#include "input/InputManager.h"
#include "player/PlayerScript.h"
#include "quiz/MathGameScript.h"
#include "scenes/Sandbox.h"
#include "support/TempDir.h"

namespace eng {
namespace {

EngineConfig ScratchConfig(const test::TempDir& dir) {
  EngineConfig config;
  config.dataDir = dir.path().string();
  return config;
}

// Half the canvas's 1280 x 720 design: a canvas unit is half a pixel here.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

class WindowSandboxControls : public ::testing::Test {
 protected:
  void SetUp() override { Open(false); }

  void Open(bool mouseAsTouch) {
    OpenOffscreenWindow(window, kWidth, kHeight, mouseAsTouch);
    if (IsSkipped())
      return;
    engine.devices().SetSource(std::make_unique<SdlDeviceSource>(window.handle(), mouseAsTouch));
    orbel::RegisterSandbox(engine.scenes());
    ASSERT_TRUE(engine.LoadSceneNow(orbel::kSandboxScene));
    Frames(2);  // the window's own start-up events; every Start has run
  }

  void Frame() { engine.RunFrame(1.0f / 60.0f); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      Frame();
  }

  /// Shown or hidden.
  GameObject& Object(const std::string& name) {
    for (const auto& o : engine.activeScene().objects()) {
      if (o->name() == name)
        return *o;
    }
    ADD_FAILURE() << "no object " << name;
    return *engine.activeScene().objects().front();
  }
  bool ControlsShown() { return Object("TouchControls").activeSelf(); }
  orbel::PlayerScript& Player() { return *engine.FindComponent<orbel::PlayerScript>(true); }
  orbel::MathGameScript& Quiz() { return *engine.FindComponent<orbel::MathGameScript>(true); }
  orbel::GameControllerScript& Controller() {
    return *engine.FindComponent<orbel::GameControllerScript>(true);
  }
  glm::vec2 Where() {
    const glm::vec3 p = Player().transform().position();
    return {p.x, p.z};
  }
  float Heading() { return Transform::ToEuler(Player().playerRotationForTest()).y; }
  static float Wrap(float degrees) { return std::remainder(degrees, 360.0f); }
  /// [units] how far the player went along `headingDegrees` since `start`.
  float Forward(glm::vec2 start, float headingDegrees) {
    const float h = glm::radians(headingDegrees);
    return glm::dot(Where() - start, glm::vec2(std::sin(h), std::cos(h)));
  }

  /// [pixels, bottom-left origin] the centre of a widget.
  glm::vec2 CentreOf(const std::string& name) {
    return Object(name).GetComponent<RectTransform>()->worldRect().center();
  }

  void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  /// A finger event at a pixel position (SDL's fingers use 0..1, top-left origin).
  void Finger(Uint32 type, SDL_FingerID finger, glm::vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = finger;
    e.tfinger.x = at.x / kWidth;
    e.tfinger.y = 1.0f - at.y / kHeight;
    Push(e);
  }
  void Tap(glm::vec2 at) {
    Finger(SDL_FINGERDOWN, 1, at);
    Frame();
    Finger(SDL_FINGERUP, 1, at);
    Frames(2);
  }
  /// A machine without a touch screen (this offscreen one) starts without the touch controls;
  /// a first finger somewhere harmless brings them up, as it does for a player.
  void ShowControls() {
    Tap({kWidth / 2.0f, kHeight - 4.0f});
    ASSERT_TRUE(ControlsShown());
  }
  /// Down at `from`, moved to `to` over `steps` frames, held `hold` frames; not lifted.
  void Drag(SDL_FingerID finger, glm::vec2 from, glm::vec2 to, int steps, int hold) {
    Finger(SDL_FINGERDOWN, finger, from);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      Finger(SDL_FINGERMOTION, finger, from + (to - from) * (static_cast<float>(i) / steps));
      Frame();
    }
    Frames(hold);
  }
  void Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    Push(e);
  }
  void Type(const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text.c_str());
    Push(e);
  }
  void MouseMotion(glm::ivec2 at, glm::ivec2 delta) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = at.x;
    e.motion.y = kHeight - at.y;
    e.motion.xrel = delta.x;
    e.motion.yrel = -delta.y;
    Push(e);
  }
  void MouseButton(bool down, glm::ivec2 at) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = at.x;
    e.button.y = kHeight - at.y;
    Push(e);
  }

  // A scratch data folder: the player's own settings must not steer the test.
  test::TempDir dir;
  Engine engine{ScratchConfig(dir)};
  SdlWindow window;
};

TEST_F(WindowSandboxControls, TheJoystickWalksAndTheSwipeTurns) {
  EXPECT_FALSE(ControlsShown()) << "no touch screen here: hidden until the first touch";
  ShowControls();
  const glm::vec2 start = Where();
  const float heading = Heading();

  // Up on the stick by more than its travel: full speed ahead for half a second.
  const glm::vec2 stick = CentreOf("Joystick");
  Drag(1, stick, stick + glm::vec2(0, 60), 3, 30);
  EXPECT_FLOAT_EQ(orbel::InputManager::Instance().GetAxis("Vertical"), 1.0f);
  EXPECT_GT(Forward(start, heading), 3.0f);
  Finger(SDL_FINGERUP, 1, stick + glm::vec2(0, 60));
  Frames(2);
  EXPECT_FLOAT_EQ(orbel::InputManager::Instance().GetAxis("Vertical"), 0.0f);
  EXPECT_TRUE(ControlsShown());

  // 50 pixels to the right in the look zone: 10 degrees to the right.
  const glm::vec2 look = CentreOf("LookZone");
  Drag(2, look, look + glm::vec2(50, 0), 5, 3);
  EXPECT_NEAR(Wrap(Heading() - heading), 10.0f, 0.5f);
  Finger(SDL_FINGERUP, 2, look + glm::vec2(50, 0));
  Frames(2);
  EXPECT_FLOAT_EQ(orbel::InputManager::Instance().GetAxis("Mouse X"), 0.0f);
}

TEST_F(WindowSandboxControls, KeysAndTheLockedMouseWalkAndTurnAndHideTheControls) {
  const glm::vec2 start = Where();
  const float heading = Heading();
  Key(SDL_SCANCODE_W, true);
  Frames(30);
  EXPECT_FALSE(ControlsShown());
  EXPECT_GT(Forward(start, heading), 3.0f);
  Key(SDL_SCANCODE_W, false);
  Frames(3);
  EXPECT_FLOAT_EQ(orbel::InputManager::Instance().GetAxis("Vertical"), 0.0f);

  ASSERT_EQ(engine.devices().cursor().lockState, CursorLockMode::kLocked);
  const float before = Heading();
  MouseMotion({320, 180}, {50, 0});
  Frames(3);
  EXPECT_NEAR(Wrap(Heading() - before), 10.0f, 0.5f);

  // A touch brings the controls back.
  Tap({320, 300});
  EXPECT_TRUE(ControlsShown());
}

TEST_F(WindowSandboxControls, TheActionButtonOpensTheQuizAndTypedDigitsAnswerIt) {
  ShowControls();
  // The first notebook stands in front of the player.
  Tap(CentreOf("Btn Action"));
  ASSERT_TRUE(Quiz().gameObject().activeSelf());
  EXPECT_EQ(Controller().notebooks, 1);
  EXPECT_NE(engine.devices().cursor().lockState, CursorLockMode::kLocked)
      << "the quiz frees the pointer";
  Frame();

  orbel::MathGameScript& quiz = Quiz();
  Type(orbel::MathGameScript::FormatNumber(quiz.solutionForTest()));
  Frame();
  Key(SDL_SCANCODE_RETURN, true);
  Frame();
  Key(SDL_SCANCODE_RETURN, false);
  Frame();
  EXPECT_EQ(quiz.results[0]->texture, quiz.correct);
  EXPECT_EQ(quiz.problemForTest(), 2);
}

class WindowSandboxMouseAsTouch : public WindowSandboxControls {
 protected:
  void SetUp() override { Open(true); }
};

// The drag's own mouse motion must not read as desktop play, or it would hide the controls
// after its first frame and the player would stop short.
TEST_F(WindowSandboxMouseAsTouch, ADragWithTheMouseDrivesTheJoystick) {
  ASSERT_TRUE(ControlsShown());
  const glm::vec2 start = Where();
  const float heading = Heading();
  const glm::ivec2 stick(CentreOf("Joystick"));
  // What SDL delivers for a left-button drag with its mouse-touch hint: the mouse's own events
  // and a finger of the mouse's touch device.
  MouseButton(true, stick);
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.touchId = SDL_MOUSE_TOUCHID;
  down.tfinger.x = static_cast<float>(stick.x) / kWidth;
  down.tfinger.y = 1.0f - static_cast<float>(stick.y) / kHeight;
  Push(down);
  Frame();
  for (int i = 1; i <= 3; ++i) {
    MouseMotion(stick + glm::ivec2(0, 20 * i), {0, 20});
    SDL_Event move = down;
    move.type = SDL_FINGERMOTION;
    move.tfinger.y = 1.0f - static_cast<float>(stick.y + 20 * i) / kHeight;
    Push(move);
    Frame();
  }
  Frames(30);
  EXPECT_TRUE(ControlsShown()) << "the mouse that stands in for a finger keeps them up";
  EXPECT_GT(Forward(start, heading), 3.0f);
}

}  // namespace
}  // namespace eng
