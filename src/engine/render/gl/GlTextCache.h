#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/ui/Text.h"

struct _TTF_Font;

namespace eng {

/// Horizontal placement of wrapped lines within the text's block.
enum class TextLineAlign { kLeft, kCenter, kRight };

/// Text drawn by SDL_ttf into GL textures, white on clear so the UI shader can tint it. Rendered
/// strings are kept by text, font, style, size, wrap width and line alignment, and freed when
/// unused for a while, so a changing label (a timer) costs one upload per change. Fonts are
/// looked up by family in `assets/fonts/` and then the system's DejaVu folder; an unknown family
/// falls back to DejaVuSans. Needs a current context.
class GlTextCache {
 public:
  struct Rendered {
    unsigned id = 0;
    int width = 0;   ///< [pixels]
    int height = 0;  ///< [pixels]
  };

  GlTextCache() = default;
  GlTextCache(const GlTextCache&) = delete;
  GlTextCache& operator=(const GlTextCache&) = delete;

  /// Starts SDL_ttf and opens the default font; false with the reason when neither works.
  bool Init(std::string* error);
  void Destroy();

  /// The text as a texture; null for empty text or when the font cannot render it.
  /// [pixelSize] font size in screen pixels; [wrapWidth] pixels, 0 wraps only at "\n".
  const Rendered* Get(const std::string& text, const std::string& family, FontStyle style,
                      int pixelSize, int wrapWidth, TextLineAlign align);
  /// [pixels] width of the first `codePoints` characters of `text` set on one line.
  int MeasurePrefix(const std::string& text, int codePoints, const std::string& family,
                    FontStyle style, int pixelSize);
  /// [pixels] height of one line.
  int LineHeight(const std::string& family, FontStyle style, int pixelSize);

  /// Call once per frame: frees strings not drawn for a while.
  void EndFrame();
  std::size_t size() const { return strings_.size(); }

 private:
  using StringKey = std::tuple<std::string, std::string, int, int, int, int>;
  using FontKey = std::tuple<std::string, int, int>;
  struct Cached {
    Rendered rendered;
    std::uint64_t lastUsed = 0;
  };

  _TTF_Font* Font(const std::string& family, FontStyle style, int pixelSize);

  bool started_ = false;
  std::map<FontKey, _TTF_Font*> fonts_;
  std::map<StringKey, Cached> strings_;
  std::uint64_t frame_ = 0;
};

}  // namespace eng
