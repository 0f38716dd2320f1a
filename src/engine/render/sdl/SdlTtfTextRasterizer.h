#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "engine/render/TextRasterizer.h"

struct _TTF_Font;

namespace eng {

/// Text set by SDL_ttf (FreeType with hinting, HarfBuzz shaping): the desktop program's
/// `TextRasterizer`. A family without a file for the style is styled by SDL_ttf itself.
class SdlTtfTextRasterizer final : public TextRasterizer {
 public:
  SdlTtfTextRasterizer() = default;
  ~SdlTtfTextRasterizer() override;
  SdlTtfTextRasterizer(const SdlTtfTextRasterizer&) = delete;
  SdlTtfTextRasterizer& operator=(const SdlTtfTextRasterizer&) = delete;

  /// Starts SDL_ttf and opens the default font.
  bool Init(std::string* error) override;
  std::optional<TextBitmap> Render(const std::string& text, const std::string& family,
                                   FontStyle style, int pixelSize, int wrapWidth,
                                   TextLineAlign align) override;
  int MeasurePrefix(const std::string& text, int codePoints, const std::string& family,
                    FontStyle style, int pixelSize) override;
  int LineHeight(const std::string& family, FontStyle style, int pixelSize) override;

 private:
  using FontKey = std::tuple<std::string, int, int>;

  _TTF_Font* Font(const std::string& family, FontStyle style, int pixelSize);

  bool started_ = false;
  std::map<FontKey, _TTF_Font*> fonts_;
  std::set<std::string> warnedFamilies_;
};

}  // namespace eng
