/*
 * Sets text with stb_truetype into bitmaps of one coverage byte per pixel, and measures it. A
 * request goes from family and style to a font file, to its parsed face, to that face at one pixel
 * size; faces and sized fonts are cached, failures included. Text is decoded to code points, each
 * of which gets a glyph, an advance and kerning. Layout then measures candidate lines with the
 * same routine that gives the drawing loop its left offset. Sized fonts point into the face cache,
 * from which nothing is erased, so those pointers hold as long as the rasterizer lives.
 */
#include "engine/render/stb/StbTextRasterizer.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/FontFiles.h"
#include "engine/render/TextLayout.h"

namespace eng {

namespace {

// Font files are a few hundred kilobytes; anything far larger is not a font of ours.
constexpr std::uintmax_t kMaxFontFileBytes = 64u << 20;
/// [pixels] the longest side of a block of text. GL drivers take textures up to 8192 a side at
/// least; a larger block (a very long line at a huge size) is not set rather than made whole.
constexpr int kMaxBlockSide = 8192;

int Ceil(float v) {
  return static_cast<int>(std::ceil(v));
}

int Round(float v) {
  return static_cast<int>(std::lround(v));
}

}  // namespace

// A font file together with what was parsed from it. info keeps a pointer into bytes, so bytes
// must not change once the font is initialised.
struct StbTextRasterizer::Face {
  std::vector<unsigned char> bytes;  // stb_truetype reads the file in place
  stbtt_fontinfo info{};
  int ascent = 0;  // [font units]
  int descent = 0;
  int lineGap = 0;
};

// Both are defined here, where Face is complete: the header only declares it, and destroying a
// unique_ptr to it needs the full type.
StbTextRasterizer::StbTextRasterizer() = default;
StbTextRasterizer::~StbTextRasterizer() = default;

bool StbTextRasterizer::Init(std::string* error) {
  if (FindFont(FontFiles::kDefaultFamily, FontStyle::kNormal, 16) == nullptr) {
    if (error)
      *error = std::string("no font: ") + FontFiles::kDefaultFamily + " not found";
    return false;
  }
  return true;
}

const StbTextRasterizer::Face* StbTextRasterizer::LoadFace(const std::filesystem::path& path) {
  if (auto it = faces_.find(path); it != faces_.end())
    return it->second.get();
  auto face = std::make_unique<Face>();
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  // The size is tested before anything is read, so an oversized file is never loaded. When
  // file_size fails it returns the largest uintmax_t, which passes for too large as well; the
  // message therefore looks at ec first.
  if (ec || size > kMaxFontFileBytes || !in) {
    log::Warning("Cannot open font {}: {}", path.string(),
                 ec                         ? ec.message()
                 : size > kMaxFontFileBytes ? "too large"
                                            : "cannot be read");
    face.reset();
  } else {
    face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Index 0 is the first font of a collection, or the font itself in a plain file. Data that is
    // neither gives a negative offset.
    const int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
    if (offset < 0 || stbtt_InitFont(&face->info, face->bytes.data(), offset) == 0) {
      log::Warning("Cannot open font {}: not a TrueType font", path.string());
      face.reset();
    } else {
      stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
    }
  }
  // A file that cannot be used is remembered too, so it is not read again for every string.
  return (faces_[path] = std::move(face)).get();
}

const StbTextRasterizer::Face* StbTextRasterizer::FindFace(const std::string& family,
                                                           FontStyle style) {
  std::vector<const char*> suffixes{FontFiles::StyleSuffix(style)};
  if (style == FontStyle::kBoldAndItalic)
    suffixes.push_back(FontFiles::StyleSuffix(FontStyle::kBold));
  suffixes.push_back("");
  // The closest match comes first: for bold italic that is its own file, then the bold one, then
  // the plain one. The first file found settles the choice, whether or not it loads.
  for (const char* suffix : suffixes) {
    const std::filesystem::path path = FontFiles::Find(family, suffix);
    if (!path.empty())
      return LoadFace(path);
  }
  return nullptr;
}

const StbTextRasterizer::Font* StbTextRasterizer::FindFont(const std::string& family,
                                                           FontStyle style, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, TextLayout::kMaxPixelSize);
  const FontKey key{family, static_cast<int>(style), pixelSize};
  // An entry holding an empty optional is a known failure and gives null without another search.
  // The pointer returned leads into a map node, which stays where it is when more fonts are added.
  if (auto it = fonts_.find(key); it != fonts_.end())
    return it->second ? &*it->second : nullptr;

  const Face* face = FindFace(family, style);
  // A null face can also mean a file that did not load. The default family steps in only if this
  // one has no plain file; otherwise the font stays null.
  if (face == nullptr && family != FontFiles::kDefaultFamily &&
      FontFiles::Find(family, "").empty()) {
    if (warnedFamilies_.insert(family).second) {
      log::Warning("Font '{}' not found in assets/fonts or {}; using {}", family,
                   FontFiles::kSystemFolder, FontFiles::kDefaultFamily);
    }
    face = FindFace(FontFiles::kDefaultFamily, style);
  }
  // operator[] creates the entry empty, so leaving it untouched when there is no face is what
  // records the failure.
  std::optional<Font>& font = fonts_[key];
  if (face != nullptr) {
    // Sizes are ems in pixels, as FreeType's at 72 dpi; line metrics round up as it does.
    Font made;
    made.face = face;
    made.scale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(pixelSize));
    made.ascent = Ceil(static_cast<float>(face->ascent) * made.scale);
    // descent is negative below the baseline, so subtracting it adds to the height. With 2048
    // units per em at 16 pixels the scale is 1/128: ascent 1900, descent -500 and gap 60 give
    // ascent 15, height 19 and lineSkip 20.
    made.height = Ceil(static_cast<float>(face->ascent - face->descent) * made.scale);
    made.lineSkip =
        Ceil(static_cast<float>(face->ascent - face->descent + face->lineGap) * made.scale);
    font = made;
  }
  return font ? &*font : nullptr;
}

// Makes one entry per code point, line breaks included, so an index range of the text is also
// valid for the result.
std::vector<StbTextRasterizer::Placed> StbTextRasterizer::Place(const Font& font,
                                                                const std::u32string& text) const {
  const stbtt_fontinfo& info = font.face->info;
  std::vector<Placed> placed(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == U'\t')
      c = U' ';
    Placed& p = placed[i];
    p.drawn = c >= 0x20;
    p.glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(c));  // 0 (the "missing" box) if none
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&info, p.glyph, &advance, &bearing);
    // Whole-pixel advances, as hinted text has them.
    p.advance = Round(static_cast<float>(advance) * font.scale);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, p.glyph, font.scale, font.scale, &x0, &y0, &x1, &y1);
    p.inkLeft = x0;
    p.inkRight = x1;
  }
  // Kerning needs both glyphs of a pair, hence a second pass. Pairs with a control character keep
  // kernAfter at 0.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (placed[i].drawn && placed[i + 1].drawn) {
      const int kern = stbtt_GetGlyphKernAdvance(&info, placed[i].glyph, placed[i + 1].glyph);
      placed[i].kernAfter = Round(static_cast<float>(kern) * font.scale);
    }
  }
  return placed;
}

// Moves a pen from 0 and widens the span to cover both ink and advances. Take a glyph with advance
// 8, ink -1 to 7 and kerning -1, then one with advance 6 and ink 0 to 8: the second starts at 7,
// its ink ends at 15, so the width is 16 and left is -1.
int StbTextRasterizer::Measure(const std::vector<Placed>& placed, std::size_t begin,
                               std::size_t end, int* left) {
  int pen = 0;
  int minX = 0;
  int maxX = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const Placed& p = placed[i];
    if (p.drawn && p.inkRight > p.inkLeft) {
      minX = std::min(minX, pen + p.inkLeft);
      maxX = std::max(maxX, pen + p.inkRight);
    }
    maxX = std::max(maxX, pen + p.advance);
    // Kerning after the last character is left out, since its partner lies outside the range.
    pen += p.advance + (i + 1 < end ? p.kernAfter : 0);
  }
  if (left != nullptr)
    *left = minX;
  return maxX - minX;
}

std::optional<TextBitmap> StbTextRasterizer::Render(const std::string& text,
                                                    const std::string& family, FontStyle style,
                                                    int pixelSize, int wrapWidth,
                                                    TextLineAlign align) {
  const Font* font = text.empty() ? nullptr : FindFont(family, style, pixelSize);
  if (font == nullptr)
    return std::nullopt;
  const std::u32string codePoints = TextLayout::Decode(text);
  const std::vector<Placed> placed = Place(*font, codePoints);
  const TextLayout::Block block = TextLayout::Lay(
      codePoints, std::max(wrapWidth, 0), align,
      [&](std::size_t begin, std::size_t end) { return Measure(placed, begin, end); });

  // The last line adds its box rather than a full skip: three lines of height 19 and skip 20 make
  // 19 + 2 * 20 = 59 pixels.
  const long height =
      font->height + static_cast<long>(font->lineSkip) * static_cast<long>(block.lines.size() - 1);
  if (block.width > kMaxBlockSide || height > kMaxBlockSide) {
    log::Warning(
        "Text of {} characters is not drawn: it would be {} x {} pixels (at most {} a side)",
        codePoints.size(), block.width, height, kMaxBlockSide);
    return std::nullopt;
  }
  TextBitmap bitmap;
  bitmap.width = block.width;
  bitmap.height = static_cast<int>(height);
  bitmap.coverage.assign(
      static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height), 0);
  std::vector<unsigned char> glyphPixels;
  for (std::size_t row = 0; row < block.lines.size(); ++row) {
    const TextLayout::Line& line = block.lines[row];
    int left = 0;
    Measure(placed, line.begin, line.end, &left);
    // With line.x = 0 and left = -1 the pen starts at 1, and a first glyph with inkLeft = -1
    // begins in column 0.
    int pen = line.x - left;  // ink reaching left of the pen still lands in the block
    const int baseline = static_cast<int>(row) * font->lineSkip + font->ascent;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Placed& p = placed[i];
      if (!p.drawn) {
        // No kerning is added here because Place leaves it at 0 next to undrawn characters, so the
        // pen still moves as in Measure.
        pen += p.advance;
        continue;
      }
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      stbtt_GetGlyphBitmapBox(&font->face->info, p.glyph, font->scale, font->scale, &x0, &y0, &x1,
                              &y1);
      const int w = x1 - x0;
      const int h = y1 - y0;
      if (w > 0 && h > 0) {
        // The scratch buffer is cleared for each glyph and packed without padding, so w serves as
        // its stride too.
        glyphPixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        stbtt_MakeGlyphBitmap(&font->face->info, glyphPixels.data(), w, h, w, font->scale,
                              font->scale, p.glyph);
        // Neighbours may overlap a pixel: the more covered one wins.
        for (int gy = 0; gy < h; ++gy) {
          // y0 counts downwards from the baseline and is negative above it: baseline 15 with y0 =
          // -12 starts at row 3. Ink can go beyond the font's ascent or descent, so pixels outside
          // the bitmap are dropped.
          const int y = baseline + y0 + gy;
          if (y < 0 || y >= bitmap.height)
            continue;
          for (int gx = 0; gx < w; ++gx) {
            const int x = pen + x0 + gx;
            if (x < 0 || x >= bitmap.width)
              continue;
            std::uint8_t& out = bitmap.coverage[static_cast<std::size_t>(y) * bitmap.width +
                                                static_cast<std::size_t>(x)];
            out = std::max(out, glyphPixels[static_cast<std::size_t>(gy) * w + gx]);
          }
        }
      }
      // This step must stay the same as the one in Measure, or drawn glyphs would drift away from
      // the measured width.
      pen += p.advance + (i + 1 < line.end ? p.kernAfter : 0);
    }
  }
  return bitmap;
}

int StbTextRasterizer::MeasurePrefix(const std::string& text, int codePoints,
                                     const std::string& family, FontStyle style, int pixelSize) {
  const Font* font = FindFont(family, style, pixelSize);
  if (font == nullptr || codePoints <= 0)
    return 0;
  // The prefix is placed on its own, so kerning with the character after the cut is not counted.
  const std::u32string prefix = TextLayout::Decode(
      std::string_view(text).substr(0, TextLayout::PrefixBytes(text, codePoints)));
  return Measure(Place(*font, prefix), 0, prefix.size());
}

int StbTextRasterizer::LineHeight(const std::string& family, FontStyle style, int pixelSize) {
  const Font* font = FindFont(family, style, pixelSize);
  // Without a font the requested size is returned as it came, not clamped.
  return font ? font->lineSkip : pixelSize;
}

}  // namespace eng
