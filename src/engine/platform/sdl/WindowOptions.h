#pragma once

#include <string>

namespace eng {

/// How the window opens. The defaults are the game's desktop window.
struct WindowOptions {
  std::string title = "Orbel";
  int width = 1280;  ///< [window pixels] size when not fullscreen
  int height = 720;  ///< [window pixels]
  /// Desktop fullscreen (the display's own mode, no mode switch). F11 toggles it.
  bool fullscreen = false;
  /// Wait for the display's refresh on every swap.
  bool vsync = true;
  /// Never shown on screen (tests); it still renders and reads back.
  bool hidden = false;
  /// Mouse clicks also arrive as touches (to try touch controls with a mouse); the left button
  /// then reaches the game only as that touch.
  bool mouseAsTouch = false;
  /// Ask for OpenGL ES 3.0 first, the GL the browser build gets (WebGL 2 is GLES 3.0), so that
  /// the renderer's GLES path can be tried on the desktop. Desktop GL is the fallback.
  bool preferGles = false;
};

}  // namespace eng
