#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/sdl/SdlWindow.h"

namespace eng {

/// Opens a small hidden window on SDL's offscreen video driver (no display needed); the test
/// is skipped, saying why, where no GL context can be made.
inline void OpenOffscreenWindow(SdlWindow& window, int width = 320, int height = 200,
                                bool mouseAsTouch = false) {
  // Before SDL starts: the driver is chosen at video init.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.hidden = true;
  options.vsync = false;
  options.mouseAsTouch = mouseAsTouch;
  std::string error;
  if (!window.Open(options, &error))
    GTEST_SKIP() << "no offscreen GL window here: " << error;
}

}  // namespace eng
