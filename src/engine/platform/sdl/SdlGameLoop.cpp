#include "engine/platform/sdl/SdlGameLoop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Devices.h"
#include "engine/platform/HeadlessDeviceSource.h"
#include "engine/platform/sdl/ClearFrameRenderer.h"
#include "engine/platform/sdl/SdlDeviceSource.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/RenderSystem.h"

namespace eng {

namespace {

// The first frame has no previous one to measure from.
constexpr float kFirstFrameTime = 1.0f / 60.0f;
constexpr Uint32 kMinimisedPause = 16;  // [milliseconds]

}  // namespace

SdlGameLoop::SdlGameLoop(Engine& engine, SdlWindow& window, bool mouseAsTouch)
    : engine_(engine), window_(window), mouseAsTouch_(mouseAsTouch) {
  auto source = std::make_unique<SdlDeviceSource>(window.handle(), mouseAsTouch);
  source_ = source.get();
  source_->SetEventHandler([this](const SDL_Event& event) { OnSdlEvent(event); });
  engine_.devices().SetSource(std::move(source));
  // The screen starts as the window opened, so the first frame's check changes nothing.
  engine_.devices().screen().fullScreen = window.fullscreen();
  engine_.devices().screen().vsync = window.vsync();

  engine_.application().SetUrlOpener([](const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
      log::Warning("Could not open {}: {}", url, SDL_GetError());
  });
  engine_.render().SetImageDecoder(SdlImageDecoder{});
  SetRenderer(nullptr);
}

SdlGameLoop::~SdlGameLoop() {
  renderer_->Shutdown();
  // The SDL source reads the window, which may close before the engine goes.
  engine_.devices().SetSource(std::make_unique<HeadlessDeviceSource>());
  engine_.application().SetUrlOpener({});
  engine_.application().SetFocused(true);
}

void SdlGameLoop::SetRenderer(std::unique_ptr<FrameRenderer> renderer) {
  if (renderer_)
    renderer_->Shutdown();
  renderer_.reset();
  if (renderer) {
    std::string error;
    if (renderer->Init(&error)) {
      renderer_ = std::move(renderer);
      return;
    }
    log::Warning("The renderer could not start ({}); the window shows a plain colour", error);
  }
  renderer_ = std::make_unique<ClearFrameRenderer>();
  std::string unused;
  renderer_->Init(&unused);
}

bool SdlGameLoop::quitRequested() const {
  return engine_.application().quitRequested();
}

int SdlGameLoop::Run(const LoopOptions& options) {
  const bool screenshot = !options.screenshotPath.empty();
  const int screenshotFrame = std::max(1, options.screenshotFrame);
  while (!quitRequested()) {
    if (options.maxFrames > 0 && framesRun_ >= options.maxFrames)
      break;
    if (screenshot && framesRun_ + 1 == screenshotFrame) {
      if (!RunFrame(options.screenshotPath)) {
        log::Error("{}", lastError_);
        return 1;
      }
      log::Info("Screenshot of frame {} saved to {}", screenshotFrame, options.screenshotPath);
      return 0;
    }
    RunFrame();
  }
  if (screenshot) {
    lastError_ = "screenshot '" + options.screenshotPath +
                 "' not taken: the program stopped at frame " + std::to_string(framesRun_) +
                 ", before frame " + std::to_string(screenshotFrame);
    log::Error("{}", lastError_);
    return 1;
  }
  return 0;
}

bool SdlGameLoop::RunFrame(const std::string& screenshotPath) {
  // 1. The engine's frame, with the real time since the last one.
  const std::uint64_t now = SDL_GetPerformanceCounter();
  float delta = kFirstFrameTime;
  if (lastCounter_ != 0) {
    delta = static_cast<float>(static_cast<double>(now - lastCounter_) /
                               static_cast<double>(SDL_GetPerformanceFrequency()));
  }
  lastCounter_ = now;
  engine_.RunFrame(delta);
  ++framesRun_;

  // 2. What the game asked of the pointer and the screen this frame.
  ApplyCursor();
  ApplySleepTimeout();
  ApplyDisplayMode();

  // 3. Draw, read back, present.
  const glm::ivec2 size = window_.drawableSize();
  renderer_->Draw(engine_, size.x, size.y);
  bool saved = true;
  if (!screenshotPath.empty())
    saved = window_.SaveScreenshot(screenshotPath, &lastError_);
  window_.SwapBuffers();
  // A minimised window swaps without waiting for the display; don't spin a core on it.
  if ((SDL_GetWindowFlags(window_.handle()) & SDL_WINDOW_MINIMIZED) != 0)
    SDL_Delay(kMinimisedPause);
  return saved;
}

void SdlGameLoop::OnSdlEvent(const SDL_Event& event) {
  Application& app = engine_.application();
  switch (event.type) {
    case SDL_QUIT:
      app.Quit();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE)
        app.Quit();
      else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        app.SetFocused(true);
      else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        app.SetFocused(false);
      break;
    case SDL_KEYDOWN:
      if (event.key.repeat != 0)
        break;
      if (event.key.keysym.scancode == SDL_SCANCODE_F11) {
        window_.ToggleFullscreen();
        engine_.devices().screen().fullScreen = window_.fullscreen();
      } else if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
        // Always a way out of a captured pointer, as in a browser; the game still sees the key.
        Cursor& cursor = engine_.devices().cursor();
        if (cursor.lockState == CursorLockMode::kLocked) {
          cursor.lockState = CursorLockMode::kNone;
          cursor.visible = true;
        }
      }
      break;
    default:
      break;
  }
}

void SdlGameLoop::ApplyCursor() {
  const Cursor wanted = engine_.devices().cursor();
  if (cursorApplied_ && wanted.lockState == appliedCursor_.lockState &&
      wanted.visible == appliedCursor_.visible) {
    return;
  }
  // SDL makes touches of the mouse only from its absolute position: in relative mode (a
  // locked pointer) a press lands where the pointer was hidden and a drag never moves, so the
  // finger the mouse stands in for is never locked nor hidden.
  const bool locked = wanted.lockState == CursorLockMode::kLocked && !mouseAsTouch_;
  if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0 && locked)
    log::Warning("The pointer cannot be locked here: {}", SDL_GetError());
  SDL_SetWindowGrab(window_.handle(),
                    wanted.lockState == CursorLockMode::kConfined ? SDL_TRUE : SDL_FALSE);
  SDL_ShowCursor((wanted.visible || mouseAsTouch_) && !locked ? SDL_ENABLE : SDL_DISABLE);
  appliedCursor_ = wanted;
  cursorApplied_ = true;
}

void SdlGameLoop::ApplyDisplayMode() {
  Screen& screen = engine_.devices().screen();
  if (screen.fullScreen != window_.fullscreen())
    window_.SetFullscreen(screen.fullScreen);
  if (screen.vsync != window_.vsync())
    window_.SetVsync(screen.vsync);
  // A refusal leaves the old mode; the game reads what it has, not what it asked for.
  screen.fullScreen = window_.fullscreen();
  screen.vsync = window_.vsync();
}

void SdlGameLoop::ApplySleepTimeout() {
  const int wanted = engine_.devices().screen().sleepTimeout;
  if (sleepApplied_ && wanted == appliedSleepTimeout_)
    return;
  // SDL can only keep the display awake or leave it to the system; a timeout of some seconds
  // is the system's business too.
  if (wanted == Screen::kNeverSleep)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
  appliedSleepTimeout_ = wanted;
  sleepApplied_ = true;
}

}  // namespace eng
