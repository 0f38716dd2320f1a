#include "engine/platform/web/WebGameLoop.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "engine/audio/openal/OpenAlAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Devices.h"
#include "engine/platform/HeadlessDeviceSource.h"
#include "engine/platform/web/WebCanvas.h"
#include "engine/platform/web/WebDeviceSource.h"
#include "engine/platform/web/WebStorage.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/stb/StbImageDecoder.h"

// clang-format off

// The whole page goes fullscreen (so the page's own messages still show over the canvas), and a
// phone turns to landscape where the browser allows. Browsers grant it only in a gesture, or
// shortly after one (the frame after a click on the game's own switch): outside that it is not
// asked, and the next gesture asks.
EM_JS(void, orbel_web_request_page_fullscreen, (int inGesture), {
  var page = document.documentElement;
  var request = page.requestFullscreen || page.webkitRequestFullscreen;
  if (!request) return;
  if (!inGesture && navigator.userActivation && !navigator.userActivation.isActive) return;
  var refused = function(e) {
    if (Module.orbelFullscreenRefused) return;
    Module.orbelFullscreenRefused = true;
    console.warn("Orbel: fullscreen was refused: " + e);
  };
  var landscape = function() {
    if (screen.orientation && screen.orientation.lock)
      screen.orientation.lock("landscape").catch(function() {});
  };
  try {
    var asked = request.call(page, {navigationUI: "hide"});
    if (asked && asked.then) asked.then(landscape, refused);
  } catch (e) {
    refused(e);
  }
});

// In a gesture only. A refusal (some embedded or headless browsers have no pointer lock, and
// throw rather than say so) is told once, and the game plays on with a free pointer.
EM_JS(void, orbel_web_lock_pointer, (const char* selector), {
  var canvas = document.querySelector(UTF8ToString(selector));
  var refused = function(e) {
    if (Module.orbelPointerLockRefused) return;
    Module.orbelPointerLockRefused = true;
    console.warn("Orbel: the pointer cannot be locked here: " + e);
  };
  if (!canvas || !canvas.requestPointerLock) return refused("no pointer lock in this browser");
  try {
    var asked = canvas.requestPointerLock();
    if (asked && asked.catch) asked.catch(refused);
  } catch (e) {
    refused(e);
  }
});

EM_JS(int, orbel_web_open_tab, (const char* url), {
  return window.open(UTF8ToString(url), "_blank", "noopener,noreferrer") ? 1 : 0;
});

EM_JS(void, orbel_web_show_cursor, (const char* selector, int visible), {
  var canvas = document.querySelector(UTF8ToString(selector));
  if (canvas) canvas.style.cursor = visible ? "" : "none";
});

EM_JS(void, orbel_web_keep_awake, (int keepAwake), {
  var held = Module.orbelWakeLock;
  if (!keepAwake) {
    if (held) held.release().catch(function() {});
    Module.orbelWakeLock = null;
    return;
  }
  if ((held && !held.released) || !navigator.wakeLock || document.visibilityState !== "visible")
    return;
  navigator.wakeLock.request("screen").then(function(lock) { Module.orbelWakeLock = lock; },
                                            function() {});
});

// clang-format on

namespace eng {

namespace {

const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;
const char* const kDocument = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
// The first frame has no previous one to measure from.
constexpr float kFirstFrameTime = 1.0f / 60.0f;

bool VisibilityHidden() {
  EmscriptenVisibilityChangeEvent status;
  return emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS &&
         status.hidden == EM_TRUE;
}

}  // namespace

WebGameLoop::WebGameLoop(Engine& engine, WebCanvas& canvas, WebStorage* storage)
    : engine_(engine), canvas_(canvas), storage_(storage) {
  auto source = std::make_unique<WebDeviceSource>(canvas);
  source_ = source.get();
  source_->SetGestureHandler([this](WebDeviceSource::Gesture gesture) {
    OnGesture(gesture == WebDeviceSource::Gesture::kTouch);
  });
  engine_.devices().SetSource(std::move(source));

  emscripten_set_blur_callback(kWindow, this, EM_TRUE, &OnFocus);
  emscripten_set_focus_callback(kWindow, this, EM_TRUE, &OnFocus);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, &OnVisibility);
  emscripten_set_pointerlockchange_callback(kDocument, this, EM_TRUE, &OnPointerLock);
  emscripten_set_fullscreenchange_callback(kDocument, this, EM_TRUE, &OnFullscreen);
  hidden_ = VisibilityHidden();
  fullscreen_ = canvas_.fullscreen();
  reportedFullscreen_ = fullscreen_;
  Screen& screen = engine_.devices().screen();
  // What the game asks of the screen before the first frame (the stored setting) waits for a
  // gesture like any later change.
  fullscreenWanted_ = screen.fullScreen && !fullscreen_;
  screen.fullScreen = fullscreen_;
  // The browser paces frames to the display itself.
  screen.vsync = true;
  appliedCursor_ = engine_.devices().cursor();
  UpdateFocus();

  engine_.render().SetImageDecoder(StbImageDecoder{});
  engine_.application().SetUrlOpener([](const std::string& url) {
    // A new tab that cannot reach back into the game's page.
    const int opened = orbel_web_open_tab(url.c_str());
    if (opened == 0)
      log::Info("Open URL (the browser kept it from opening a tab): {}", url);
  });
}

WebGameLoop::~WebGameLoop() {
  if (renderer_)
    renderer_->Shutdown();
  emscripten_set_blur_callback(kWindow, nullptr, EM_TRUE, nullptr);
  emscripten_set_focus_callback(kWindow, nullptr, EM_TRUE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
  emscripten_set_pointerlockchange_callback(kDocument, nullptr, EM_TRUE, nullptr);
  emscripten_set_fullscreenchange_callback(kDocument, nullptr, EM_TRUE, nullptr);
  engine_.devices().SetSource(std::make_unique<HeadlessDeviceSource>());
  engine_.application().SetUrlOpener({});
  engine_.application().SetFocused(true);
}

bool WebGameLoop::SetRenderer(std::unique_ptr<FrameRenderer> renderer, std::string* error) {
  if (renderer_)
    renderer_->Shutdown();
  renderer_.reset();
  if (!renderer)
    return true;
  std::string reason;
  if (!renderer->Init(&reason)) {
    log::Error("The renderer could not start: {}", reason);
    if (error != nullptr)
      *error = reason;
    return false;
  }
  renderer_ = std::move(renderer);
  return true;
}

void WebGameLoop::RunFrame(double nowMs) {
  Step(nowMs, true);
}

void WebGameLoop::Step(double nowMs, bool draw) {
  // 1. The canvas follows the page; its size reaches the game through the devices' poll.
  canvas_.FitToPage();
  RecoverContext();

  // 2. The engine's frame, with the real time since the last one.
  float delta = kFirstFrameTime;
  if (lastFrameMs_ >= 0.0)
    delta = static_cast<float>(std::max(0.0, nowMs - lastFrameMs_) / 1000.0);
  lastFrameMs_ = nowMs;
  delta = std::min(delta, kMaxFrameTime);
  const double engineStart = emscripten_performance_now();
  engine_.RunFrame(delta);
  ++framesRun_;

  // 3. What the game asked of the pointer and the screen this frame.
  ApplyCursor();
  ApplyDisplayMode();
  ApplySleepTimeout();

  // 4. Draw; the browser shows the canvas when this callback returns.
  const double drawStart = emscripten_performance_now();
  if (draw && renderer_ && !canvas_.contextLost())
    renderer_->Draw(engine_, canvas_.size().width, canvas_.size().height);
  const double drawEnd = emscripten_performance_now();
  timings_.Add(drawStart - engineStart, drawEnd - drawStart, drawEnd);

  // 5. The game's files, written back soon after they change.
  if (storage_ != nullptr)
    storage_->Tick(nowMs);
}

void WebGameLoop::RecoverContext() {
  if (!canvas_.TakeContextRestored() || !renderer_)
    return;
  // Every GL object died with the old context: the renderer starts over, and its caches fill
  // again as the frames ask.
  renderer_->Shutdown();
  std::string error;
  if (!renderer_->Init(&error)) {
    log::Error("The renderer could not start again after the context came back: {}", error);
    renderer_.reset();
  }
}

void WebGameLoop::OnGesture(bool fromTouch) {
  // The browser holds the sound until the player's first gesture.
  OpenAlAudioBackend::ResumeAfterGesture();
  // A touch screen plays fullscreen, asked for at the first touch (the earliest a page may).
  if (fromTouch && !touchGestureSeen_) {
    touchGestureSeen_ = true;
    if (!fullscreen_)
      fullscreenWanted_ = true;
  }
  if (fullscreenWanted_ && !fullscreen_)
    orbel_web_request_page_fullscreen(1);
  // Mice lock; fingers have nothing to lock.
  const Cursor& cursor = engine_.devices().cursor();
  if (!fromTouch && cursor.lockState == CursorLockMode::kLocked && !pointerLocked_) {
    orbel_web_lock_pointer(WebCanvas::kSelector);
  }
}

void WebGameLoop::UpdateFocus() {
  engine_.application().SetFocused(pageFocused());
}

int WebGameLoop::OnFocus(int type, const EmscriptenFocusEvent*, void* self) {
  auto& loop = *static_cast<WebGameLoop*>(self);
  const bool focused = type == EMSCRIPTEN_EVENT_FOCUS;
  if (!focused && loop.windowFocused_)
    loop.source_->LoseFocus();
  loop.windowFocused_ = focused;
  loop.UpdateFocus();
  return EM_FALSE;
}

int WebGameLoop::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
  auto& loop = *static_cast<WebGameLoop*>(self);
  const bool hidden = event->hidden == EM_TRUE;
  const bool hiding = hidden && !loop.hidden_;
  if (hiding)
    loop.source_->LoseFocus();
  loop.hidden_ = hidden;
  // The wake lock goes with the page; it is asked for again when the page comes back.
  if (!hidden)
    loop.sleepApplied_ = false;
  loop.UpdateFocus();
  // A hidden page gets no more animation frames, so the game would not hear of it until it is
  // shown again, and its sound would play on meanwhile: one frame now, not drawn, lets it pause
  // and fall silent, as on the desktop.
  if (hiding && loop.framesRun_ > 0)
    loop.Step(emscripten_performance_now(), false);
  return EM_FALSE;
}

int WebGameLoop::OnPointerLock(int, const EmscriptenPointerlockChangeEvent* event, void* self) {
  auto& loop = *static_cast<WebGameLoop*>(self);
  const bool locked = event->isActive == EM_TRUE;
  const bool released = loop.pointerLocked_ && !locked;
  loop.pointerLocked_ = locked;
  // The browser gave the pointer back (Escape, or another window): the game's cursor goes
  // free too, as Escape frees it on the desktop. The game may ask again; the next click locks.
  if (released) {
    Cursor& cursor = loop.engine_.devices().cursor();
    if (cursor.lockState == CursorLockMode::kLocked) {
      cursor.lockState = CursorLockMode::kNone;
      cursor.visible = true;
    }
    loop.appliedCursor_ = cursor;
  }
  return EM_FALSE;
}

int WebGameLoop::OnFullscreen(int, const EmscriptenFullscreenChangeEvent* event, void* self) {
  auto& loop = *static_cast<WebGameLoop*>(self);
  loop.fullscreen_ = event->isFullscreen == EM_TRUE;
  // Granted: nothing waits any more. (Leaving it later is the player's choice, not asked again.)
  if (loop.fullscreen_)
    loop.fullscreenWanted_ = false;
  return EM_FALSE;
}

void WebGameLoop::ApplyCursor() {
  Cursor& wanted = engine_.devices().cursor();
  const bool changed =
      wanted.lockState != appliedCursor_.lockState || wanted.visible != appliedCursor_.visible;
  appliedCursor_ = wanted;
  if (!changed)
    return;
  // A lock can only be taken in a gesture (see OnGesture); a release is at once.
  if (wanted.lockState != CursorLockMode::kLocked && pointerLocked_)
    emscripten_exit_pointerlock();
  orbel_web_show_cursor(WebCanvas::kSelector, wanted.visible ? 1 : 0);
}

void WebGameLoop::ApplyDisplayMode() {
  Screen& screen = engine_.devices().screen();
  if (screen.fullScreen != reportedFullscreen_) {
    // The game asked for a change: leaving is at once; entering is asked for now (the click on
    // the game's switch may still count as a gesture) and else at the next gesture.
    if (screen.fullScreen) {
      fullscreenWanted_ = !fullscreen_;
      if (fullscreenWanted_)
        orbel_web_request_page_fullscreen(0);
    } else {
      fullscreenWanted_ = false;
      if (fullscreen_)
        emscripten_exit_fullscreen();
    }
  }
  // The game reads what it has, not what it asked for.
  screen.fullScreen = fullscreen_;
  reportedFullscreen_ = fullscreen_;
  screen.vsync = true;
}

void WebGameLoop::ApplySleepTimeout() {
  const int wanted = engine_.devices().screen().sleepTimeout;
  if (sleepApplied_ && wanted == appliedSleepTimeout_)
    return;
  appliedSleepTimeout_ = wanted;
  sleepApplied_ = true;
  // The Screen Wake Lock API, where the browser has it: the display stays on while the page
  // shows; anything else is the system's business.
  orbel_web_keep_awake(wanted == Screen::kNeverSleep ? 1 : 0);
}

}  // namespace eng
