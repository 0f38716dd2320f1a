#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/TextRasterizer.h"

namespace eng {

/// Lines and their places for a block of text, whatever font sets it: how the text renderers
/// break and align lines. The rules are SDL_ttf's, so text set by any `TextRasterizer` takes
/// the same room:
/// - "\n" (or "\r\n") ends a line.
/// - With a wrap width, a line holds as many characters as fit in it and breaks after the last
///   space or tab among them; a word longer than the line is cut where it stops fitting. The
///   space stays at the end of its line; the next line starts with what follows it.
/// - One line is as wide as its text; several lines with a wrap width make a block that wide.
/// - Lines are placed left, centred (half a pixel rounded right) or right within the block.
class TextLayout {
 public:
  /// [pixels] the largest font size text is set at; larger ones are set at this.
  static constexpr int kMaxPixelSize = 512;

  struct Line {
    std::size_t begin = 0;  ///< first code point
    std::size_t end = 0;    ///< one past the last code point
    int width = 0;          ///< [pixels] as the measure gives it
    int x = 0;              ///< [pixels] left edge within the block
  };
  struct Block {
    std::vector<Line> lines;
    int width = 0;  ///< [pixels] at least 1
  };
  /// [pixels] the width of code points [begin, end) of the text set on one line.
  using Measure = std::function<int(std::size_t begin, std::size_t end)>;

  /// Bytes taken by the first `codePoints` characters; a character starts at every byte that
  /// is not a UTF-8 continuation byte.
  static std::size_t PrefixBytes(std::string_view text, int codePoints);
  /// The code points of `text`, one per character as `PrefixBytes` counts them: a broken
  /// sequence or a byte out of place is one U+FFFD.
  static std::u32string Decode(std::string_view text);

  /// Breaks `text` into lines at `wrapWidth` pixels (0: only at line breaks) and places them.
  static Block Lay(const std::u32string& text, int wrapWidth, TextLineAlign align,
                   const Measure& measure);
};

}  // namespace eng
