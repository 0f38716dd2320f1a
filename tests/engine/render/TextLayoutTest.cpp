// Line breaking and placement shared by the text renderers, measured with a made-up font whose
// every character is 10 pixels wide (a space 5), so each rule shows in round numbers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextLayout.h"

namespace eng {
namespace {

/// The lines of `text` as strings, with their widths and left edges, laid out in the made-up
/// font.
struct Laid {
  std::vector<std::u32string> lines;
  std::vector<int> widths;
  std::vector<int> xs;
  int width = 0;
};

Laid Lay(const std::u32string& text, int wrap, TextLineAlign align = TextLineAlign::kLeft) {
  const auto measure = [&](std::size_t begin, std::size_t end) {
    int w = 0;
    for (std::size_t i = begin; i < end; ++i)
      w += text[i] == U' ' ? 5 : text[i] == U'\n' ? 0 : 10;
    return w;
  };
  const TextLayout::Block block = TextLayout::Lay(text, wrap, align, measure);
  Laid laid;
  laid.width = block.width;
  for (const TextLayout::Line& line : block.lines) {
    laid.lines.push_back(text.substr(line.begin, line.end - line.begin));
    laid.widths.push_back(line.width);
    laid.xs.push_back(line.x);
  }
  return laid;
}

using Lines = std::vector<std::u32string>;

TEST(TextLayoutTest, LinesBreakAtLineBreaksAndWrapAfterTheLastGapThatFits) {
  struct Case {
    const char* what;
    std::u32string text;
    int wrap;
    Lines lines;
  };
  const Case cases[] = {
      {"no wrap, one line", U"abc def", 0, {U"abc def"}},
      {"no wrap, line breaks", U"ab\ncd\n\nef", 0, {U"ab", U"cd", U"", U"ef"}},
      {"a closing line break adds no line", U"ab\n", 0, {U"ab"}},
      {"\\r\\n is one line break", U"ab\r\ncd", 0, {U"ab", U"cd"}},
      {"fits exactly", U"abc def", 65, {U"abc def"}},
      // "abc " is 35 wide, "abc d" 45: the gap stays on the first line.
      {"wrapped at the gap", U"abc def", 40, {U"abc ", U"def"}},
      {"several gaps", U"ab cd ef gh", 55, {U"ab cd ", U"ef gh"}},
      {"a long word is cut where it stops fitting", U"abcdefgh", 30, {U"abc", U"def", U"gh"}},
      {"a line holds one character even when it is too wide", U"ab", 5, {U"a", U"b"}},
      {"line breaks inside wrapped text", U"ab\ncd ef", 40, {U"ab", U"cd ", U"ef"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Lay(c.text, c.wrap).lines, c.lines);
  }
}

TEST(TextLayoutTest, OneLineIsAsWideAsItsTextSeveralAsTheWrapWidth) {
  EXPECT_EQ(Lay(U"abc", 100).width, 30);
  EXPECT_EQ(Lay(U"abc def", 40).width, 40);
  EXPECT_EQ(Lay(U"ab\nabcd", 0).width, 40);     // no wrap width: the widest line
  EXPECT_EQ(Lay(U"ab\nabcd", 500).width, 500);  // line breaks, wrap width given
  EXPECT_EQ(Lay(U"\n\n", 0).width, 1);          // nothing to show is still a block
}

TEST(TextLayoutTest, LinesArePlacedLeftCentredOrRightInTheBlock) {
  // "abc " (35) over "de" (20) in a block of 40.
  const std::u32string text = U"abc de";
  EXPECT_EQ(Lay(text, 40, TextLineAlign::kLeft).xs, (std::vector<int>{0, 0}));
  EXPECT_EQ(Lay(text, 40, TextLineAlign::kRight).xs, (std::vector<int>{5, 20}));
  // Half a pixel of room goes to the left.
  EXPECT_EQ(Lay(text, 40, TextLineAlign::kCenter).xs, (std::vector<int>{3, 10}));
  EXPECT_EQ(Lay(text, 40).widths, (std::vector<int>{35, 20}));
}

TEST(TextLayoutTest, Utf8DecodesToOneCodePointPerCharacterAsPrefixesCountThem) {
  struct Case {
    const char* what;
    std::string bytes;
    std::u32string decoded;
  };
  const Case cases[] = {
      {"ASCII", "ab", U"ab"},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
       U"\u00E9\u20AC\U0001F600"},
      {"a lead byte without its continuation",
       "a\xC3"
       "b",
       U"a\uFFFDb"},
      {"an over-long form", "\xC0\xAF", U"\uFFFD"},
      {"a surrogate", "\xED\xA0\x80", U"\uFFFD"},
      {"continuation bytes before any character", "\x80\x80x", U"x"},
      {"a byte no sequence starts with",
       "\xFF"
       "a",
       U"\uFFFDa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u32string decoded = TextLayout::Decode(c.bytes);
    EXPECT_EQ(decoded, c.decoded);
    // The caret counts characters the same way: every prefix ends on a character's end.
    for (int n = 0; n <= static_cast<int>(decoded.size()); ++n) {
      EXPECT_EQ(TextLayout::Decode(c.bytes.substr(0, TextLayout::PrefixBytes(c.bytes, n))),
                decoded.substr(0, static_cast<std::size_t>(n)));
    }
  }
}

}  // namespace
}  // namespace eng
