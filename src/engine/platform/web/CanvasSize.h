#pragma once

namespace eng {

/// The size a page's canvas draws at: its CSS size times the device's pixel ratio, held back so
/// that a phone's 3x screen (or a 4K monitor) does not shade nine times the pixels of a CSS
/// pixel grid for a picture that looks no different at arm's length.
struct CanvasSize {
  /// [device pixels per CSS pixel] the most the drawing is refined beyond CSS pixels.
  static constexpr double kMaxPixelRatio = 2.0;
  /// [pixels] the most the drawing may hold, about a 2560 x 1440 screen.
  static constexpr double kMaxPixels = 2560.0 * 1440.0;

  int width = 1;            ///< [drawing pixels, >= 1]
  int height = 1;           ///< [drawing pixels, >= 1]
  double pixelRatio = 1.0;  ///< [drawing pixels per CSS pixel] as used, after the caps
  double cssWidth = 1.0;    ///< [CSS pixels]
  double cssHeight = 1.0;   ///< [CSS pixels]

  /// The drawing size for a canvas of `cssWidth` x `cssHeight` CSS pixels on a device of
  /// `devicePixelRatio` (window.devicePixelRatio). Sizes below one pixel, and ratios that are
  /// not positive or not numbers, count as 1.
  static CanvasSize Fit(double cssWidth, double cssHeight, double devicePixelRatio);

  bool operator==(const CanvasSize&) const = default;
};

}  // namespace eng
