#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/TextRasterizer.h"

namespace eng {

/// Text set by stb_truetype: the `TextRasterizer` of the web build, where SDL_ttf is not
/// available. It reads the same font files and lays lines out by the same rules
/// (`TextLayout`), so text takes the same room as with SDL_ttf give or take a pixel: advances
/// and kerning are rounded to whole pixels as hinted text is, and glyphs are drawn unhinted.
/// A style is the family's file for it (bold + italic falls back to bold), else the plain file.
/// stb_truetype trusts its font files: give it only fonts shipped with the game or the system.
class StbTextRasterizer final : public TextRasterizer {
 public:
  StbTextRasterizer();
  ~StbTextRasterizer() override;
  StbTextRasterizer(const StbTextRasterizer&) = delete;
  StbTextRasterizer& operator=(const StbTextRasterizer&) = delete;

  bool Init(std::string* error) override;
  std::optional<TextBitmap> Render(const std::string& text, const std::string& family,
                                   FontStyle style, int pixelSize, int wrapWidth,
                                   TextLineAlign align) override;
  int MeasurePrefix(const std::string& text, int codePoints, const std::string& family,
                    FontStyle style, int pixelSize) override;
  int LineHeight(const std::string& family, FontStyle style, int pixelSize) override;

 private:
  struct Face;
  /// A face at one size, in whole pixels.
  struct Font {
    const Face* face = nullptr;
    float scale = 0.0f;  ///< [pixels per font unit]
    int ascent = 0;      ///< [pixels] from a line's top to its baseline
    int height = 0;      ///< [pixels] of one line's box
    int lineSkip = 0;    ///< [pixels] from one line to the next
  };
  /// One character as set: its glyph, where the pen goes next, and its ink left and right of
  /// the pen.
  struct Placed {
    int glyph = 0;
    /// False for line breaks and other control characters: they take their glyph's room when
    /// measured, as SDL_ttf gives them, but are never drawn.
    bool drawn = true;
    int advance = 0;
    int kernAfter = 0;  ///< with the next character
    int inkLeft = 0;
    int inkRight = 0;
  };
  using FontKey = std::tuple<std::string, int, int>;

  const Font* FindFont(const std::string& family, FontStyle style, int pixelSize);
  /// The face of `family` in `style`, or null when the family has no file at all.
  const Face* FindFace(const std::string& family, FontStyle style);
  const Face* LoadFace(const std::filesystem::path& path);
  std::vector<Placed> Place(const Font& font, const std::u32string& text) const;
  /// [pixels] width of `placed[begin, end)` on one line; `*left` (if given) gets how far ink
  /// reaches left of the line's start (<= 0).
  static int Measure(const std::vector<Placed>& placed, std::size_t begin, std::size_t end,
                     int* left = nullptr);

  std::map<std::filesystem::path, std::unique_ptr<Face>> faces_;
  std::map<FontKey, std::optional<Font>> fonts_;
  std::set<std::string> warnedFamilies_;
};

}  // namespace eng
