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
};

}  // namespace eng
