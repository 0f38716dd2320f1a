#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"

namespace eng {

/// Horizontal placement of wrapped lines within the text's block.
enum class TextLineAlign { kLeft, kCenter, kRight };

/// A block of set text: how much of each pixel the glyphs cover, rows top to bottom.
struct TextBitmap {
  int width = 0;   ///< [pixels]
  int height = 0;  ///< [pixels]
  /// `width * height` values, 0 clear to 255 fully covered.
  std::vector<std::uint8_t> coverage;
};

/// Sets text in a font: the part of drawing text that knows about fonts and glyphs, without
/// any GL (`GlTextCache` keeps and uploads what it makes). Fonts are found by `FontFiles`; an
/// unknown family falls back to `FontFiles::kDefaultFamily` with one warning per family.
///
/// Lines are laid out by `TextLayout`'s rules: a block of several lines with a wrap width is that
/// wide, otherwise as wide as its widest line; lines are `LineHeight` apart and the first line's
/// top is the block's top.
class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;

  /// Opens the default font; false with the reason when no text can be set at all.
  virtual bool Init(std::string* error) = 0;

  /// `text` (UTF-8, "\n" starts a line) set in `family` and `style` at `pixelSize` (the em, in
  /// pixels), wrapped at word gaps to `wrapWidth` pixels (0: only at "\n"), each line placed by
  /// `align`. Nothing for empty text or when no font can set it.
  virtual std::optional<TextBitmap> Render(const std::string& text, const std::string& family,
                                           FontStyle style, int pixelSize, int wrapWidth,
                                           TextLineAlign align) = 0;
  /// [pixels] width of the first `codePoints` characters of `text` set on one line.
  virtual int MeasurePrefix(const std::string& text, int codePoints, const std::string& family,
                            FontStyle style, int pixelSize) = 0;
  /// [pixels] distance from one line to the next; `pixelSize` when no font can be opened.
  virtual int LineHeight(const std::string& family, FontStyle style, int pixelSize) = 0;
};

}  // namespace eng
