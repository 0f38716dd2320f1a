#pragma once

namespace eng {

/// The screen (the window, on desktop) as the game sees it. The device source reports its size;
/// headless it stays at the defaults unless a script resizes it.
struct Screen {
  /// Never let the display sleep while the game runs.
  static constexpr int kNeverSleep = -1;
  /// Leave the display's sleep to the system's setting.
  static constexpr int kSystemSetting = -2;

  int width = 1280;   ///< [pixels]
  int height = 720;   ///< [pixels]
  float dpi = 96.0f;  ///< [dots per inch]
  /// [seconds] idle time before the display may sleep, or kNeverSleep / kSystemSetting.
  int sleepTimeout = kSystemSetting;
  /// Desktop fullscreen. The game sets it to ask for the change; the window applies it after
  /// the frame and writes back what it got (F11 changes it too). Headless it is only a value.
  bool fullScreen = false;
  /// Wait for the display's refresh; set and read back like `fullScreen`.
  bool vsync = true;
};

}  // namespace eng
