// The jump rope played in a real X window: Playtime's rope swings on the screen and a press of
// Space, sent by xdotool to the window as a player's key, counts a jump. Runs only where the
// Xvfb wrapper (tests/app/x11_gtest_xvfb.sh) gives it a display of its own.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "characters/JumpRopeScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Devices.h"
#include "engine/platform/sdl/SdlGameLoop.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/PlayerScript.h"
#include "scenes/Sandbox.h"
#include "support/TempDir.h"

namespace eng {
namespace {

EngineConfig ScratchConfig(const test::TempDir& dir) {
  EngineConfig config;
  config.dataDir = dir.path().string();
  return config;
}

using Clock = std::chrono::steady_clock;

class WindowX11JumpRope : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("ORBEL_XVFB_DISPLAY") == nullptr)
      GTEST_SKIP() << "needs the display of tests/app/x11_gtest_xvfb.sh";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    WindowOptions options;
    options.width = 640;
    options.height = 360;
    options.vsync = false;
    std::string error;
    ASSERT_TRUE(window.Open(options, &error)) << error;
    loop = std::make_unique<SdlGameLoop>(engine, window);
    orbel::RegisterSandbox(engine.scenes());
    ASSERT_TRUE(engine.LoadSceneNow(orbel::kSandboxScene));
    // X's name for the window, as xdotool finds it by its title.
    if (FILE* found = popen("xdotool search --sync --name '^Orbel$' 2>/dev/null", "r")) {
      char line[64] = {};
      if (std::fgets(line, sizeof line, found) != nullptr)
        xWindow = std::to_string(std::strtoul(line, nullptr, 10));
      pclose(found);
    }
    ASSERT_FALSE(xWindow.empty()) << "xdotool did not find the window";
    // The window must have the keyboard before keys are sent to it.
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + xWindow).c_str()), 0);
    Frames(5, kFrame);
  }
  static constexpr float kFrame = 1.0f / 60.0f;  // [seconds]
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(dt);
  }
  /// Sends Space to the window through X, then runs frames of very little game time (so the
  /// rope hardly moves while X delivers the key) until the game has seen it, or 10 s pass.
  bool PressSpace() {
    if (std::system(("xdotool key --window " + xWindow + " space").c_str()) != 0)
      return false;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      engine.RunFrame(1e-4f);
      if (engine.devices().GetKeyDown(KeyCode::kSpace))
        return true;
    }
    return false;
  }

  // A scratch data folder: the player's own settings must not steer the test.
  test::TempDir dir;
  Engine engine{ScratchConfig(dir)};
  SdlWindow window;
  std::unique_ptr<SdlGameLoop> loop;
  std::string xWindow;
};

TEST_F(WindowX11JumpRope, TheRopeSwingsOnScreenAndSpaceCountsAJump) {
  auto* player = engine.FindComponent<orbel::PlayerScript>(true);
  ASSERT_NE(player, nullptr);
  player->ActivateJumpRope();  // as when Playtime catches the player
  Frames(2, kFrame);
  auto* game = engine.FindComponent<orbel::JumpRopeScript>(true);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->rope);
  auto* rope = game->rope->gameObject().GetComponent<Image>();
  ASSERT_NE(rope, nullptr);

  // A few swings for the jump: a loaded machine may be late with the key once.
  std::set<const Sprite*> shown;
  for (int swing = 0; swing < 4 && game->jumps == 0; ++swing) {
    // Up to the moment the rope is 0.4 s away (a jump clears it from 0.05 s to 0.85 s).
    for (int i = 0; i < 600 && !(game->jumpStarted && game->ropePosition < 0.4f); ++i) {
      engine.RunFrame(kFrame);
      shown.insert(rope->sprite.get());
    }
    ASSERT_TRUE(game->jumpStarted) << "no swing started";
    ASSERT_TRUE(PressSpace()) << "Space never reached the game";
    for (int i = 0; i < 120 && game->jumpStarted; ++i) {
      engine.RunFrame(kFrame);
      shown.insert(rope->sprite.get());
    }
  }
  EXPECT_EQ(game->jumps, 1) << "Space pressed in the window counted no jump";
  EXPECT_EQ(game->jumpCount->text, "1/5");
  // The rope's picture went through the frames of its swing, so there was a swing to time.
  shown.erase(nullptr);
  EXPECT_GE(shown.size(), 3u) << "the rope's picture did not swing";
}

}  // namespace
}  // namespace eng
