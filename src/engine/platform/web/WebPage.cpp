/*
 * Wraps small JavaScript functions, compiled in with EM_JS, so that C++ code can question the
 * browser page and report to it. Text going out crosses as a pointer into the program's memory,
 * which the JavaScript side decodes from UTF-8; text coming in arrives as a heap block that is
 * copied into a std::string and then freed. Nothing is kept on the C++ side between calls.
 */
#include "engine/platform/web/WebPage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "engine/platform/web/WebCanvas.h"

// clang-format off

// The text is malloc'ed for the caller to free.
EM_JS(char*, orbel_web_page_search, (), {
  return allocateUTF8(String(location.search || ""));
});

EM_JS(void, orbel_web_page_show_message, (const char* text, int length), {
  var message = UTF8ToString(text, length);
  console.error("Orbel: " + message);
  if (window.orbel && window.orbel.showMessage) window.orbel.showMessage(message);
});

// The loose comparison with null also matches undefined, so the first call's time stays and later
// calls change nothing.
EM_JS(void, orbel_web_page_mark_first_frame, (), {
  if (window.orbel && window.orbel.firstFrameAt == null)
    window.orbel.firstFrameAt = performance.now();
});

EM_JS(double, orbel_web_page_canvas_edge, (const char* selector, int top), {
  var canvas = document.querySelector(UTF8ToString(selector));
  if (!canvas) return 0;
  var rect = canvas.getBoundingClientRect();
  return top ? rect.top : rect.left;
});

EM_JS(int, orbel_web_page_hidden, (), {
  return document.visibilityState === "hidden" ? 1 : 0;
});

// clang-format on

namespace eng {

std::string WebPage::Search() {
  char* text = orbel_web_page_search();
  std::string search = text != nullptr ? text : "";
  std::free(text);
  return search;
}

void WebPage::ShowMessage(std::string_view text) {
  orbel_web_page_show_message(text.data(), static_cast<int>(text.size()));
}

void WebPage::MarkFirstFrame() {
  orbel_web_page_mark_first_frame();
}

void WebPage::CanvasOffset(double* left, double* top) {
  *left = orbel_web_page_canvas_edge(WebCanvas::kSelector, 0);
  *top = orbel_web_page_canvas_edge(WebCanvas::kSelector, 1);
}

bool WebPage::Hidden() {
  return orbel_web_page_hidden() != 0;
}

}  // namespace eng
