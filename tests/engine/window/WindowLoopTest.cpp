/*
 * Runs the SDL game loop against a hidden offscreen window and checks what comes out: saved
 * screenshots, frame counts, exit statuses and device state. The fixture opens the window, loads a
 * scene holding one counting component, and builds the loop on the engine and window. Tests then
 * drive it through Run or RunFrame, feeding input by pushing events onto SDL's queue before the
 * frame that should read them. Small renderers stand in for the real one where a test needs a
 * known picture or a failing start.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "WindowOffscreen.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Devices.h"
#include "engine/platform/sdl/ClearFrameRenderer.h"
#include "engine/platform/sdl/SdlGameLoop.h"

namespace eng {
namespace {

/// Counts the frames the scene saw and the frame time it was given.
class FrameCounter : public Component {
 public:
  int updates = 0;
  // Starts negative, which no real frame time is, so a check for zero or more also proves that
  // Update ran.
  float lastDelta = -1.0f;
  void Update() override {
    ++updates;
    lastDelta = engine().time().unscaledDeltaTime();
  }
};

/// Bottom half one colour, top half another, so a read-back that forgets GL's bottom-up rows
/// shows it.
class SplitRenderer : public FrameRenderer {
 public:
  // The two colours differ by 40 or more in every channel, far beyond the tolerance of 1 in
  // ExpectColour, so swapped halves cannot pass.
  static constexpr std::array<std::uint8_t, 3> kTop{200, 40, 40};
  static constexpr std::array<std::uint8_t, 3> kBottom{40, 200, 80};

  bool Init(std::string* /*error*/) override {
    initialised = true;
    return true;
  }
  void Draw(Engine& /*engine*/, int width, int height) override {
    ++draws;
    lastSize = {width, height};
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box but not the viewport, so the scissor must be off for the first
    // clear to fill the whole frame. The second clear then overwrites GL rows 0 to height / 2 - 1:
    // at height 200 those are rows 0 to 99, which a top-down image holds as rows 100 to 199.
    glDisable(GL_SCISSOR_TEST);
    Clear(kTop);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, width, height / 2);
    Clear(kBottom);
    glDisable(GL_SCISSOR_TEST);
  }
  void Shutdown() override { ++*shutdowns; }

  bool initialised = false;
  int draws = 0;
  glm::ivec2 lastSize{0};
  // Shared so that a test can keep its own copy and still read the count after the renderer is
  // gone.
  std::shared_ptr<int> shutdowns = std::make_shared<int>(0);

 private:
  static void Clear(const std::array<std::uint8_t, 3>& c) {
    glClearColor(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
};

// Refuses to start, and fails the test if it is asked to draw all the same.
class FailingRenderer : public FrameRenderer {
 public:
  bool Init(std::string* error) override {
    *error = "shaders did not compile";
    return false;
  }
  void Draw(Engine& /*engine*/, int /*width*/, int /*height*/) override { ADD_FAILURE(); }
};

// Reads one pixel as R, G, B, A whatever format the image was loaded in; RGBA32 names the byte
// order in memory on any platform. Rows are stepped by pitch, which is in bytes and may include
// padding, so (10, 5) lies at 5 * pitch + 40. The bytes are copied out before the converted
// surface is freed, and the caller still owns the image. Coordinates are not checked against the
// image size.
std::array<std::uint8_t, 4> PixelAt(SDL_Surface* image, int x, int y) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
  const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
  std::array<std::uint8_t, 4> pixel{p[0], p[1], p[2], p[3]};
  SDL_FreeSurface(rgba);
  return pixel;
}

// Colours pass through floats on the way to the frame buffer, so a channel may be off by one;
// alpha must be exactly opaque.
void ExpectColour(const std::array<std::uint8_t, 4>& pixel, const std::array<std::uint8_t, 3>& c) {
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(pixel[i], c[i], 1) << "channel " << i;
  EXPECT_EQ(pixel[3], 255);
}

class WindowLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenOffscreenWindow(window, 320, 200);
    // A skip inside the helper returns only from the helper, so SetUp has to stop here itself or
    // it would build a loop on a window that never opened.
    if (IsSkipped())
      return;
    engine.scenes().Register("Counting", [](Scene& scene) {
      scene.CreateObject("Counter").AddComponent<FrameCounter>();
    });
    ASSERT_TRUE(engine.LoadSceneNow("Counting"));
    loop = std::make_unique<SdlGameLoop>(engine, window);
    counter = engine.FindComponent<FrameCounter>();
    ASSERT_NE(counter, nullptr);
  }
  void TearDown() override {
    // The loop refers to the engine and window, so it goes first. After a skip it is still null
    // and the reset does nothing; remove_all likewise accepts a folder that was never made.
    loop.reset();
    std::filesystem::remove_all(tempDir);
  }

  std::string TempFile(const std::string& name) {
    std::filesystem::create_directories(tempDir);
    return (tempDir / name).string();
  }

  // SDL copies the event into its queue, so one event can be pushed repeatedly. A result of 0
  // means an event filter dropped it, which fails here as an error does.
  void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  static SDL_Event WindowEvent(Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    return e;
  }

  // The process id keeps test processes running side by side out of each other's folders.
  std::filesystem::path tempDir =
      std::filesystem::temp_directory_path() / ("orbel-window-test-" + std::to_string(::getpid()));
  Engine engine;
  SdlWindow window;
  std::unique_ptr<SdlGameLoop> loop;
  FrameCounter* counter = nullptr;
};

TEST_F(WindowLoopTest, ScreenshotOfTheClearColourAfterNFrames) {
  const std::string path = TempFile("clear.png");
  LoopOptions options;
  options.screenshotPath = path;
  options.screenshotFrame = 4;
  ASSERT_EQ(loop->Run(options), 0) << loop->lastError();
  EXPECT_EQ(loop->framesRun(), 4);
  EXPECT_EQ(counter->updates, 4);
  EXPECT_GE(counter->lastDelta, 0.0f);

  SDL_Surface* image = IMG_Load(path.c_str());
  ASSERT_NE(image, nullptr) << IMG_GetError();
  EXPECT_EQ(image->w, 320);
  EXPECT_EQ(image->h, 200);
  // Adding 0.5 before the cast rounds to nearest instead of truncating: 127.6 becomes 128, not
  // 127.
  const glm::vec4 c = ClearFrameRenderer::kDefaultColour * 255.0f;
  const std::array<std::uint8_t, 3> expected{static_cast<std::uint8_t>(c.r + 0.5f),
                                             static_cast<std::uint8_t>(c.g + 0.5f),
                                             static_cast<std::uint8_t>(c.b + 0.5f)};
  ExpectColour(PixelAt(image, 160, 100), expected);
  ExpectColour(PixelAt(image, 0, 0), expected);
  SDL_FreeSurface(image);
}

TEST_F(WindowLoopTest, ScreenshotRowsRunTopToBottomAndTheRendererGetsTheDrawableSize) {
  auto renderer = std::make_unique<SplitRenderer>();
  SplitRenderer& split = *renderer;
  // Copied before the move, since the reference to the renderer must not be used once the loop has
  // replaced it.
  const auto shutdowns = split.shutdowns;
  loop->SetRenderer(std::move(renderer));
  EXPECT_TRUE(split.initialised);

  const std::string path = TempFile("split.png");
  ASSERT_TRUE(loop->RunFrame());
  ASSERT_TRUE(loop->RunFrame(path)) << loop->lastError();
  EXPECT_EQ(split.draws, 2);
  EXPECT_EQ(split.lastSize, glm::ivec2(320, 200));

  SDL_Surface* image = IMG_Load(path.c_str());
  ASSERT_NE(image, nullptr) << IMG_GetError();
  ExpectColour(PixelAt(image, 10, 5), SplitRenderer::kTop);
  ExpectColour(PixelAt(image, 10, 195), SplitRenderer::kBottom);
  SDL_FreeSurface(image);

  // Replacing the renderer shuts the old one down while the context is still there.
  loop->SetRenderer(nullptr);
  EXPECT_EQ(*shutdowns, 1);
}

TEST_F(WindowLoopTest, ARendererThatCannotStartFallsBackToTheClearColour) {
  loop->SetRenderer(std::make_unique<FailingRenderer>());
  // The pointer form of the cast gives null on a mismatch instead of throwing, so a wrong renderer
  // shows as a plain test failure.
  EXPECT_NE(dynamic_cast<ClearFrameRenderer*>(&loop->renderer()), nullptr);
  EXPECT_TRUE(loop->RunFrame());
}

TEST_F(WindowLoopTest, AScreenshotThatCannotBeSavedEndsWithStatusOneAndSaysWhere) {
  LoopOptions options;
  options.screenshotPath = "/nonexistent-folder-for-orbel/shot.png";
  options.screenshotFrame = 2;
  EXPECT_EQ(loop->Run(options), 1);
  EXPECT_NE(loop->lastError().find("/nonexistent-folder-for-orbel/shot.png"), std::string::npos)
      << loop->lastError();
  EXPECT_EQ(loop->framesRun(), 2);
}

TEST_F(WindowLoopTest, ClosingTheWindowOrQuittingEndsTheRun) {
  LoopOptions options;
  options.maxFrames = 3;
  EXPECT_EQ(loop->Run(options), 0);
  EXPECT_EQ(loop->framesRun(), 3);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  options.maxFrames = 0;  // would run for ever
  EXPECT_EQ(loop->Run(options), 0);
  // The count carries on across runs: 3 from the first, plus 1 here.
  EXPECT_EQ(loop->framesRun(), 4);  // the frame that read the event finishes
  EXPECT_TRUE(engine.application().quitRequested());
}

TEST_F(WindowLoopTest, TheGameQuittingBeforeTheScreenshotFrameIsAnError) {
  engine.application().Quit();
  LoopOptions options;
  options.screenshotPath = TempFile("never.png");
  EXPECT_EQ(loop->Run(options), 1);
  // TempFile makes only the folder, so a file at this path could come only from the loop.
  EXPECT_FALSE(std::filesystem::exists(options.screenshotPath));
}

TEST_F(WindowLoopTest, DrawableSizeAndResizesReachTheScreen) {
  Devices& devices = engine.devices();
  ASSERT_TRUE(loop->RunFrame());
  EXPECT_EQ(devices.screen().width, 320);
  EXPECT_EQ(devices.screen().height, 200);

  SDL_SetWindowSize(window.handle(), 400, 300);
  ASSERT_TRUE(loop->RunFrame());
  ASSERT_TRUE(loop->RunFrame());
  EXPECT_EQ(window.drawableSize(), glm::ivec2(400, 300));
  EXPECT_EQ(devices.screen().width, 400);
  EXPECT_EQ(devices.screen().height, 300);
}

TEST_F(WindowLoopTest, FocusLossReleasesKeysAndReachesTheApplication) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_W;
  Push(key);
  ASSERT_TRUE(loop->RunFrame());
  ASSERT_TRUE(engine.devices().GetKey(KeyCode::kW));
  ASSERT_TRUE(engine.application().isFocused());

  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  ASSERT_TRUE(loop->RunFrame());
  EXPECT_FALSE(engine.application().isFocused());
  // No key-up event was pushed, so the release can come only from the loss of focus.
  EXPECT_FALSE(engine.devices().GetKey(KeyCode::kW));
  EXPECT_TRUE(engine.devices().GetKeyUp(KeyCode::kW));

  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  ASSERT_TRUE(loop->RunFrame());
  EXPECT_TRUE(engine.application().isFocused());
}

TEST_F(WindowLoopTest, EscapeFreesALockedPointerAndTheGameStillSeesIt) {
  engine.devices().cursor().lockState = CursorLockMode::kLocked;
  engine.devices().cursor().visible = false;
  ASSERT_TRUE(loop->RunFrame());

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  Push(key);
  ASSERT_TRUE(loop->RunFrame());
  EXPECT_EQ(engine.devices().cursor().lockState, CursorLockMode::kNone);
  EXPECT_TRUE(engine.devices().cursor().visible);
  EXPECT_TRUE(engine.devices().GetKeyDown(KeyCode::kEscape));
}

TEST_F(WindowLoopTest, F11TogglesDesktopFullscreen) {
  ASSERT_FALSE(window.fullscreen());
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_F11;
  Push(key);
  ASSERT_TRUE(loop->RunFrame());
  EXPECT_TRUE(window.fullscreen());
  // No key-up comes between the two presses, so each key-down event toggles by itself.
  Push(key);
  ASSERT_TRUE(loop->RunFrame());
  EXPECT_FALSE(window.fullscreen());
}

TEST_F(WindowLoopTest, LeavingTheLoopGivesTheDevicesAHeadlessSourceAgain) {
  ASSERT_TRUE(loop->RunFrame());
  EXPECT_EQ(engine.devices().headless(), nullptr);
  // The engine and window outlive the loop here, so the engine can be run on without it; the reset
  // in TearDown then finds nothing to do.
  loop.reset();
  EXPECT_NE(engine.devices().headless(), nullptr);
  engine.RunFrame(0.02f);  // reads no closed window
}

}  // namespace
}  // namespace eng
