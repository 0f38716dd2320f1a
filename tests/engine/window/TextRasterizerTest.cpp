// The two ways text is set: SDL_ttf (the desktop) and stb_truetype (the browser). The stb form
// need not match SDL_ttf pixel for pixel, but text must take the same room, so a label wraps,
// centres and fits alike in both builds, and its ink must land where SDL_ttf puts it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/render/TextRasterizer.h"
#include "engine/render/sdl/SdlTtfTextRasterizer.h"
#include "engine/render/stb/StbTextRasterizer.h"
#include "support/LogCapture.h"

namespace eng {
namespace {

/// Where a bitmap's ink is: the box of pixels covered at least a quarter.
struct Ink {
  int left = 0;
  int right = -1;  // inclusive; < left when there is none
  int top = 0;
  int bottom = -1;
  long total = 0;  // summed coverage
};

Ink InkOf(const TextBitmap& b, int rowBegin = 0, int rowEnd = -1) {
  if (rowEnd < 0)
    rowEnd = b.height;
  Ink ink;
  ink.left = b.width;
  ink.top = b.height;
  for (int y = rowBegin; y < rowEnd; ++y) {
    for (int x = 0; x < b.width; ++x) {
      const int a = b.coverage[static_cast<std::size_t>(y) * b.width + x];
      ink.total += a;
      if (a < 64)
        continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

/// How much two bitmaps of one size cover the same pixels: shared coverage over all coverage,
/// after blurring both by a pixel (hinting moves stems by up to one).
double Overlap(const TextBitmap& a, const TextBitmap& b) {
  const auto blurred = [](const TextBitmap& m, int x, int y) {
    int best = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int px = x + dx;
        const int py = y + dy;
        if (px >= 0 && py >= 0 && px < m.width && py < m.height)
          best = std::max(best, int{m.coverage[static_cast<std::size_t>(py) * m.width + px]});
      }
    }
    return best;
  };
  double shared = 0.0;
  double all = 0.0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const int ca = a.coverage[static_cast<std::size_t>(y) * a.width + x];
      const int cb = b.coverage[static_cast<std::size_t>(y) * b.width + x];
      // Each one's ink counted where the other has ink nearby.
      shared += std::min(ca, blurred(b, x, y)) + std::min(cb, blurred(a, x, y));
      all += ca + cb;
    }
  }
  return all > 0.0 ? shared / all : 1.0;
}

/// Within `percent` of `expected`, or within `pixels` for small values.
::testing::AssertionResult Close(int actual, int expected, double percent, int pixels = 2) {
  const double allowed = std::max<double>(pixels, std::abs(expected) * percent / 100.0);
  if (std::abs(actual - expected) <= allowed)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actual << " is not within " << allowed << " of " << expected;
}

class TextRasterizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!sdl_.Init(&error))
      GTEST_SKIP() << "SDL_ttf cannot set text here: " << error;
    ASSERT_TRUE(stb_.Init(&error)) << error;
  }

  SdlTtfTextRasterizer sdl_;
  StbTextRasterizer stb_;
};

struct Sample {
  const char* text;
  int size;
  int wrap;
  FontStyle style = FontStyle::kNormal;
};

// Labels like the game's: titles, buttons, questions, captions, accents, digits, wrapped
// sentences and line breaks, at the sizes the screens use.
const Sample kSamples[] = {
    {"Start", 32, 0, FontStyle::kBold},
    {"Settings", 20, 0},
    {"Quiz: 7 x 8 = ?", 28, 0},
    {"0123456789", 24, 0},
    {"Wrong! Try again.", 18, 0},
    {"Caf\xC3\xA9 na\xC3\xAFve \xE2\x80\x94 gar\xC3\xA7on", 20, 0},
    {"The principal is watching. Do not let him see you leave the classroom.", 16, 220},
    {"Keep your eyes on the board and answer before the bell rings.", 22, 300, FontStyle::kBold},
    {"Line one\nLine two is longer\nthree", 14, 0},
    {"Press any key", 48, 0},
    {"Notebooks: 3 / 7", 12, 0},
};

TEST_F(TextRasterizerTest, LinesAreAsFarApartAsWithSdlTtf) {
  for (const int size : {8, 12, 14, 16, 20, 24, 32, 48, 64, 96}) {
    for (const FontStyle style : {FontStyle::kNormal, FontStyle::kBold}) {
      SCOPED_TRACE(size);
      EXPECT_TRUE(Close(stb_.LineHeight("DejaVuSans", style, size),
                        sdl_.LineHeight("DejaVuSans", style, size), 2.0, 1));
    }
  }
}

TEST_F(TextRasterizerTest, TextTakesTheRoomItTakesWithSdlTtf) {
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.text);
    const auto expected =
        sdl_.Render(s.text, "DejaVuSans", s.style, s.size, s.wrap, TextLineAlign::kLeft);
    const auto actual =
        stb_.Render(s.text, "DejaVuSans", s.style, s.size, s.wrap, TextLineAlign::kLeft);
    ASSERT_TRUE(expected.has_value());
    ASSERT_TRUE(actual.has_value());
    // Same number of lines, so the same height; widths a few percent apart at most.
    EXPECT_EQ(actual->height, expected->height);
    EXPECT_TRUE(Close(actual->width, expected->width, 3.0));
    const int length = static_cast<int>(std::string(s.text).size());
    for (const int prefix : {1, 3, length / 2, length}) {
      SCOPED_TRACE(prefix);
      EXPECT_TRUE(Close(stb_.MeasurePrefix(s.text, prefix, "DejaVuSans", s.style, s.size),
                        sdl_.MeasurePrefix(s.text, prefix, "DejaVuSans", s.style, s.size), 3.0));
    }
  }
}

TEST_F(TextRasterizerTest, InkLandsWhereSdlTtfPutsIt) {
  for (const Sample& s : kSamples) {
    for (const TextLineAlign align :
         {TextLineAlign::kLeft, TextLineAlign::kCenter, TextLineAlign::kRight}) {
      SCOPED_TRACE(std::string(s.text) + " aligned " + std::to_string(static_cast<int>(align)));
      const auto expected = sdl_.Render(s.text, "DejaVuSans", s.style, s.size, s.wrap, align);
      const auto actual = stb_.Render(s.text, "DejaVuSans", s.style, s.size, s.wrap, align);
      ASSERT_TRUE(expected.has_value());
      ASSERT_TRUE(actual.has_value());
      if (actual->height != expected->height)
        continue;  // reported by the test above
      // Line by line: the ink starts and ends where SDL_ttf's does, give or take the rounding
      // of advances along the line, and sits on the same rows.
      const int lineHeight = sdl_.LineHeight("DejaVuSans", s.style, s.size);
      for (int top = 0; top < expected->height; top += lineHeight) {
        const int bottom = std::min(top + lineHeight, expected->height);
        const Ink e = InkOf(*expected, top, bottom);
        const Ink a = InkOf(*actual, top, bottom);
        SCOPED_TRACE("line at " + std::to_string(top));
        ASSERT_EQ(a.right >= a.left, e.right >= e.left);
        if (e.right < e.left)
          continue;
        const int slack = std::max(2, (e.right - e.left) * 3 / 100);
        EXPECT_NEAR(a.left, e.left, slack);
        EXPECT_NEAR(a.right, e.right, slack);
        EXPECT_NEAR(a.top, e.top, 1);
        EXPECT_NEAR(a.bottom, e.bottom, 1);
        // About as much ink: the same strokes, not a heavier or a lighter face.
        EXPECT_NEAR(static_cast<double>(a.total) / static_cast<double>(e.total), 1.0, 0.15);
      }
      if (actual->width == expected->width) {
        EXPECT_GT(Overlap(*actual, *expected), 0.95);
      }
    }
  }
}

TEST_F(TextRasterizerTest, BoldIsTheBoldFaceAndUnknownFamiliesFallBackOnce) {
  const auto normal =
      stb_.Render("Bold type", "DejaVuSans", FontStyle::kNormal, 24, 0, TextLineAlign::kLeft);
  const auto bold =
      stb_.Render("Bold type", "DejaVuSans", FontStyle::kBold, 24, 0, TextLineAlign::kLeft);
  ASSERT_TRUE(normal && bold);
  EXPECT_GT(bold->width, normal->width);
  EXPECT_GT(InkOf(*bold).total, InkOf(*normal).total * 5 / 4);

  test::LogCapture log;
  const auto fallback =
      stb_.Render("Bold type", "NoSuchFamily", FontStyle::kNormal, 24, 0, TextLineAlign::kLeft);
  ASSERT_TRUE(fallback.has_value());
  EXPECT_EQ(fallback->coverage, normal->coverage);
  stb_.LineHeight("NoSuchFamily", FontStyle::kBold, 30);
  EXPECT_EQ(log.Count("NoSuchFamily"), 1) << log.text();
  // A family name is a file name in the font folders, never a path out of them.
  stb_.Render("x", "../fonts/DejaVuSans", FontStyle::kNormal, 24, 0, TextLineAlign::kLeft);
  EXPECT_EQ(log.Count("../fonts/DejaVuSans"), 1) << log.text();
}

TEST_F(TextRasterizerTest, NothingToSetOrTooMuchGivesNothing) {
  EXPECT_FALSE(stb_.Render("", "DejaVuSans", FontStyle::kNormal, 20, 0, TextLineAlign::kLeft));
  EXPECT_EQ(stb_.MeasurePrefix("abc", 0, "DejaVuSans", FontStyle::kNormal, 20), 0);
  // Sizes beyond what is set are clamped rather than refused.
  const auto huge =
      stb_.Render("A", "DejaVuSans", FontStyle::kNormal, 100000, 0, TextLineAlign::kLeft);
  ASSERT_TRUE(huge.has_value());
  EXPECT_EQ(huge->height, stb_.LineHeight("DejaVuSans", FontStyle::kNormal, 512));
  // A block no texture could hold (a line some 50000 pixels long) is refused, not allocated.
  test::LogCapture log;
  EXPECT_FALSE(stb_.Render(std::string(100, 'W'), "DejaVuSans", FontStyle::kNormal, 512, 0,
                           TextLineAlign::kLeft));
  EXPECT_EQ(log.Count("is not drawn"), 1) << log.text();
}

}  // namespace
}  // namespace eng
