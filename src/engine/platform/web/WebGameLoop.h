#pragma once

#include <memory>
#include <string>

#include "engine/platform/Cursor.h"
#include "engine/platform/FrameRenderer.h"
#include "engine/platform/web/FrameTimings.h"

struct EmscriptenFocusEvent;
struct EmscriptenVisibilityChangeEvent;
struct EmscriptenPointerlockChangeEvent;
struct EmscriptenFullscreenChangeEvent;

namespace eng {

class Engine;
class WebCanvas;
class WebDeviceSource;
class WebStorage;

/// The page's frame loop, one `RunFrame` per animation frame of the browser: the canvas
/// follows the page, the engine's frame runs with the real time since the last one (its
/// devices poll the page's events first), the pointer lock, fullscreen and screen wake lock
/// follow what the game asked, the renderer draws into the canvas (the browser shows it when the
/// frame's callback returns) and the data folder is written back when it changed.
///
/// The loop puts a `WebDeviceSource` into the engine's devices, stb_image's decoder into its
/// renderer and a new-tab opener for web addresses into the application. It follows the page:
/// - A hidden page or a window without the focus reaches `Application::isFocused()` (the game
///   pauses, every key is let go). Hidden pages get no animation frames, so hiding runs one
///   more frame, undrawn, for the game to pause and fall silent in.
/// - The browser taking the pointer back (Escape) frees the game's cursor, as on the desktop.
/// - What the browser allows only in a gesture (sound, pointer lock, fullscreen) is asked for in
///   the next key press, mouse press or finger lift; a touch screen goes fullscreen at its
///   first.
/// The canvas (and the storage, when given) must outlive the loop.
class WebGameLoop {
 public:
  /// [seconds] the longest frame the engine is told of: after a stall (a tab brought back, a
  /// debugger's pause) the game goes on from where it was instead of leaping ahead.
  static constexpr float kMaxFrameTime = 0.1f;

  WebGameLoop(Engine& engine, WebCanvas& canvas, WebStorage* storage = nullptr);
  ~WebGameLoop();
  WebGameLoop(const WebGameLoop&) = delete;
  WebGameLoop& operator=(const WebGameLoop&) = delete;

  /// The renderer that draws each frame (the current one is shut down first); one whose `Init`
  /// fails is logged and dropped, and the canvas then shows black. False in that case, with the
  /// reason in `error` when not null.
  bool SetRenderer(std::unique_ptr<FrameRenderer> renderer, std::string* error = nullptr);
  FrameRenderer* renderer() { return renderer_.get(); }

  /// One whole frame at `nowMs` [milliseconds, performance.now()].
  void RunFrame(double nowMs);

  const FrameTimings& timings() const { return timings_; }
  int framesRun() const { return framesRun_; }
  bool pageHidden() const { return hidden_; }
  bool pageFocused() const { return windowFocused_ && !hidden_; }
  WebDeviceSource& deviceSource() { return *source_; }

 private:
  static int OnFocus(int type, const EmscriptenFocusEvent* event, void* self);
  static int OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
  static int OnPointerLock(int type, const EmscriptenPointerlockChangeEvent* event, void* self);
  static int OnFullscreen(int type, const EmscriptenFullscreenChangeEvent* event, void* self);

  /// The frame; `draw` false leaves the canvas as it is (the page is hidden).
  void Step(double nowMs, bool draw);
  void OnGesture(bool fromTouch);
  void UpdateFocus();
  void ApplyCursor();
  void ApplyDisplayMode();
  void ApplySleepTimeout();
  void RecoverContext();

  Engine& engine_;
  WebCanvas& canvas_;
  WebStorage* storage_;
  WebDeviceSource* source_;  // owned by the engine's devices
  std::unique_ptr<FrameRenderer> renderer_;
  FrameTimings timings_;
  double lastFrameMs_ = -1.0;
  int framesRun_ = 0;

  bool hidden_ = false;
  bool windowFocused_ = true;
  bool pointerLocked_ = false;
  /// The game's cursor as last seen, to tell its own changes from the browser's.
  Cursor appliedCursor_;
  bool fullscreen_ = false;
  /// Fullscreen as last written to the game's screen; a different value there is the game
  /// asking for a change.
  bool reportedFullscreen_ = false;
  /// Fullscreen asked for and not granted yet: asked again at each gesture until it is.
  bool fullscreenWanted_ = false;
  bool touchGestureSeen_ = false;
  int appliedSleepTimeout_ = 0;
  bool sleepApplied_ = false;
};

}  // namespace eng
