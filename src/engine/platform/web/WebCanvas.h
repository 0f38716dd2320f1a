#pragma once

#include <string>

#include "engine/platform/web/CanvasSize.h"

namespace eng {

/// The page's canvas and its WebGL 2 context (GLES 3.0 to the renderer). The page lays the
/// canvas out over the whole window with CSS; `FitToPage` makes its drawing buffer follow that
/// size (resize, rotation, a move to a screen of another pixel ratio) within `CanvasSize`'s caps.
///
/// A lost context (the GPU process restarted, too many pages with WebGL) is noted, and its
/// return too, so the loop can make the renderer's GL objects again.
class WebCanvas {
 public:
  /// The CSS selector of the canvas in index.html.
  static constexpr const char* kSelector = "#canvas";

  WebCanvas() = default;
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  /// Makes the context (no alpha, no antialiasing, a depth and stencil buffer) and makes it
  /// current. False when the browser has no WebGL 2, with the reason in `error` (when not null).
  bool Open(std::string* error);
  bool isOpen() const { return context_ != 0; }

  /// Reads the canvas' CSS size and the device pixel ratio and, when the drawing size they ask
  /// for changed, resizes the drawing buffer. True when it changed.
  bool FitToPage();
  const CanvasSize& size() const { return size_; }

  /// Whether the page (or the canvas) is shown fullscreen.
  bool fullscreen() const;

  /// The context is lost for now: nothing can be drawn until the browser gives it back.
  bool contextLost() const;
  /// The context came back since the last call (reading clears it): GL objects must be made
  /// again.
  bool TakeContextRestored();

 private:
  static int OnContextLost(int type, const void* reserved, void* self);
  static int OnContextRestored(int type, const void* reserved, void* self);
  void Close();

  int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  CanvasSize size_;
  bool sized_ = false;
  bool restored_ = false;
};

}  // namespace eng
