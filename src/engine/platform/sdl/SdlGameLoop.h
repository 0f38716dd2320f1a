#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/Cursor.h"
#include "engine/platform/FrameRenderer.h"

union SDL_Event;

namespace eng {

class Engine;
class SdlDeviceSource;
class SdlWindow;

/// How long the loop runs and what it records.
struct LoopOptions {
  /// Frames to run before quitting; 0 runs until the window closes or the game quits.
  int maxFrames = 0;
  /// When not empty, the back buffer of frame `screenshotFrame` is saved here as a PNG and the
  /// loop ends.
  std::string screenshotPath;
  /// [frames, >= 1] counted from 1.
  int screenshotFrame = 60;
};

/// The window program's frame loop. Each frame: the engine's frame with the real time since
/// the last one (its devices poll SDL first), the cursor lock and screen sleep applied, the
/// renderer's draw, an optional screenshot, the swap.
///
/// The loop puts an `SdlDeviceSource` into the engine's devices and handles the window's own
/// events: closing the window quits, F11 toggles fullscreen, Escape frees a locked pointer, and
/// the focus reaches `Application::isFocused()` (focus loss also releases every key). It also
/// installs SDL's web-address opener and image decoder. The window must be open and outlive
/// the loop; when the loop goes, the devices get a headless source again.
class SdlGameLoop {
 public:
  SdlGameLoop(Engine& engine, SdlWindow& window, bool mouseAsTouch = false);
  ~SdlGameLoop();
  SdlGameLoop(const SdlGameLoop&) = delete;
  SdlGameLoop& operator=(const SdlGameLoop&) = delete;

  /// The renderer that draws each frame; null (or one whose `Init` fails, which is logged)
  /// means `ClearFrameRenderer`. The current one is shut down first.
  void SetRenderer(std::unique_ptr<FrameRenderer> renderer);
  FrameRenderer& renderer() { return *renderer_; }

  /// Runs frames until the window closes, the game quits, `maxFrames` have run or the
  /// screenshot is taken. Returns the exit status: 0, or 1 when the screenshot could not be
  /// saved (the reason is logged and left in `lastError()`).
  int Run(const LoopOptions& options);
  /// One whole frame. With a path, the frame's picture is saved there before the swap; false
  /// (reason in `lastError()`) if that failed.
  bool RunFrame(const std::string& screenshotPath = {});

  /// Closing the window or `Application::Quit` asked the program to stop.
  bool quitRequested() const;
  int framesRun() const { return framesRun_; }
  const std::string& lastError() const { return lastError_; }
  SdlDeviceSource& deviceSource() { return *source_; }

 private:
  void OnSdlEvent(const SDL_Event& event);
  void ApplyCursor();
  void ApplySleepTimeout();
  /// Fullscreen and vsync as the game asks through the screen, and what the window got back.
  void ApplyDisplayMode();

  Engine& engine_;
  SdlWindow& window_;
  SdlDeviceSource* source_;  // owned by the engine's devices
  std::unique_ptr<FrameRenderer> renderer_;
  std::uint64_t lastCounter_ = 0;
  int framesRun_ = 0;
  std::string lastError_;

  // What was last handed to SDL, so it is only told about changes.
  /// The mouse stands in for a finger: it is never locked (see `ApplyCursor`).
  bool mouseAsTouch_ = false;
  bool cursorApplied_ = false;
  Cursor appliedCursor_;
  int appliedSleepTimeout_ = 0;
  bool sleepApplied_ = false;
};

}  // namespace eng
