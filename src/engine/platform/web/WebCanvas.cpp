/*
 * Owns the WebGL context of the page's canvas and keeps its drawing buffer at the size
 * `CanvasSize::Fit` gives. `Open` creates the context, registers the loss and return callbacks and
 * does the first sizing; later size changes are picked up when `FitToPage` is called again. The
 * return callback only sets a flag, which the caller collects with `TakeContextRestored`.
 */
#include "engine/platform/web/WebCanvas.h"

#include <emscripten/html5.h>

#include "engine/core/Log.h"

namespace eng {

namespace {

void SetError(std::string* error, std::string message) {
  if (error != nullptr)
    *error = std::move(message);
}

}  // namespace

WebCanvas::~WebCanvas() {
  Close();
}

bool WebCanvas::Open(std::string* error) {
  Close();
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  // The page behind never shows through, and the renderer does its own smoothing where it
  // wants any: both would only cost fill rate on a phone.
  attributes.alpha = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_TRUE;
  attributes.premultipliedAlpha = EM_FALSE;
  // The drawn picture need not survive once the browser has shown it, so pixels must be read back
  // before control returns to the browser.
  attributes.preserveDrawingBuffer = EM_FALSE;
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.enableExtensionsByDefault = EM_TRUE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(kSelector, &attributes);
  if (context <= 0) {
    SetError(error, "this browser offers no WebGL 2 on the page's canvas (error " +
                        std::to_string(context) + ")");
    return false;
  }
  if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    // `context_` is not set yet, so `Close` would not free this context; it has to be destroyed
    // here.
    emscripten_webgl_destroy_context(context);
    SetError(error, "the WebGL 2 context could not be made current");
    return false;
  }
  context_ = context;

  // The browser keeps `this` until `Close` unregisters it, so the object must stay at one address
  // while open.
  emscripten_set_webglcontextlost_callback(kSelector, this, EM_FALSE, &OnContextLost);
  emscripten_set_webglcontextrestored_callback(kSelector, this, EM_FALSE, &OnContextRestored);
  FitToPage();
  return true;
}

int WebCanvas::OnContextLost(int, const void*, void*) {
  log::Warning("The WebGL context was lost; drawing stops until the browser gives it back");
  return EM_TRUE;  // lets the browser restore it
}

int WebCanvas::OnContextRestored(int, const void*, void* self) {
  static_cast<WebCanvas*>(self)->restored_ = true;
  log::Info("The WebGL context is back");
  return EM_TRUE;
}

void WebCanvas::Close() {
  if (context_ == 0)
    return;
  // Both callbacks go before the context does, so no later event reaches an object that is closed
  // or destroyed.
  emscripten_set_webglcontextlost_callback(kSelector, nullptr, EM_FALSE, nullptr);
  emscripten_set_webglcontextrestored_callback(kSelector, nullptr, EM_FALSE, nullptr);
  emscripten_webgl_destroy_context(context_);
  context_ = 0;
}

bool WebCanvas::FitToPage() {
  double cssWidth = 0.0;
  double cssHeight = 0.0;
  if (emscripten_get_element_css_size(kSelector, &cssWidth, &cssHeight) !=
      EMSCRIPTEN_RESULT_SUCCESS) {
    return false;
  }
  const CanvasSize wanted =
      CanvasSize::Fit(cssWidth, cssHeight, emscripten_get_device_pixel_ratio());
  if (sized_ && wanted == size_)
    return false;
  // Setting a canvas' size clears it, even to the same numbers, so the buffer is left alone when
  // only the CSS size or ratio moved. At ratio 1, a width going from 1000 to 1000.2 still rounds
  // to 1000: `size_` is updated and the result is true, but the picture stays.
  const bool drawingChanged =
      !sized_ || wanted.width != size_.width || wanted.height != size_.height;
  size_ = wanted;
  sized_ = true;
  if (drawingChanged)
    emscripten_set_canvas_element_size(kSelector, size_.width, size_.height);
  return true;
}

bool WebCanvas::fullscreen() const {
  EmscriptenFullscreenChangeEvent status;
  return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS &&
         status.isFullscreen == EM_TRUE;
}

bool WebCanvas::TakeContextRestored() {
  const bool restored = restored_;
  restored_ = false;
  return restored;
}

bool WebCanvas::contextLost() const {
  return context_ != 0 && emscripten_is_webgl_context_lost(context_) == EM_TRUE;
}

}  // namespace eng
