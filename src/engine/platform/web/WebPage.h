#pragma once

#include <string>
#include <string_view>

namespace eng {

/// The page around the game, as far as the game's program talks to it: its address, a
/// message shown over the canvas, and the first frame's time for the test hook. Each call
/// works on a page without those parts too (a bare page that only loads orbel.js): messages then
/// go to the console only, and the recorded facts read as absent.
class WebPage {
 public:
  /// The query of the page's address (location.search), "?" included; empty without one.
  static std::string Search();
  /// Shows `text` on the page over the canvas (index.html's message panel), and in the
  /// console as an error. For faults that stop the game; the text is shown as text, never as
  /// markup.
  static void ShowMessage(std::string_view text);
  /// Notes the time the first frame was drawn (window.orbel.firstFrameAt).
  static void MarkFirstFrame();
  /// [CSS pixels] the canvas' top-left corner on the page.
  static void CanvasOffset(double* left, double* top);
  /// The document is hidden (another tab, a minimised window, a locked phone).
  static bool Hidden();
};

}  // namespace eng
