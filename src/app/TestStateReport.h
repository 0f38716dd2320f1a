#pragma once

#include <string>

namespace eng {
class Engine;
}  // namespace eng

namespace orbel {

/// What the page knows that the engine does not.
struct PageFacts {
  bool hidden = false;
  bool focused = true;
  bool audioUnlocked = false;
  bool fullscreen = false;
  double cssLeft = 0.0;     ///< [CSS pixels] the canvas' place on the page
  double cssTop = 0.0;      ///< [CSS pixels]
  double cssWidth = 0.0;    ///< [CSS pixels] the canvas' size on the page
  double cssHeight = 0.0;   ///< [CSS pixels]
  double pixelRatio = 1.0;  ///< [drawing pixels per CSS pixel]
  int drawingHeight = 0;    ///< [drawing pixels] the canvas' drawing buffer height
  double frameMs = 0.0;     ///< [milliseconds] mean engine and drawing time of recent frames
  double engineMs = 0.0;    ///< [milliseconds] the engine's part of it
  double drawMs = 0.0;      ///< [milliseconds] the drawing's part of it
  double fps = 0.0;         ///< [frames per second] over the last second
};

/// The state of the running game as one JSON object, for browser tests and tools that drive
/// the page (`window.orbel.state()`):
///
///     {"ready", "scene", "frame", "frameMs", "engineMs", "drawMs", "fps", "paused", "focused",
///      "audioUnlocked",
///      "fullscreen", "touchControls", "player": {"x","y","z","yaw"} | null,
///      "canvas": {"width","height","pixelRatio"},
///      "buttons": [{"label","x","y","w","h"}], "prefs": {...}}
///
/// `buttons` are the buttons a tap would reach now (shown, interactable, and on top at their
/// centre): the UI's, then the on-screen controls' ("PAUSE", "RUN"...), in CSS pixels of the
/// page with the origin at the top left, labelled with their text (else the object's name, or
/// the virtual button's); `yaw` is the player's heading in degrees (0 along +z, 90 along +x);
/// `prefs` is the stored preferences file as it is on disk. Before the engine runs (`engine` null)
/// the report says not ready, with no scene, player, buttons or preferences.
class TestStateReport {
 public:
  static std::string Json(eng::Engine* engine, const PageFacts& page);
};

}  // namespace orbel
