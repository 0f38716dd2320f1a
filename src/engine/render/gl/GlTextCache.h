#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/render/TextRasterizer.h"
#include "engine/ui/Text.h"

namespace eng {

/// Text in GL textures, white on clear so the UI shader can tint it, set by a `TextRasterizer`.
/// Rendered strings are kept by text, font, style, size, wrap width and line alignment, and
/// freed when unused for a while, so a changing label (a timer) costs one upload per change.
/// Needs a current context.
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

  /// Takes `rasterizer` and starts it; false with the reason when it cannot set text.
  bool Init(std::unique_ptr<TextRasterizer> rasterizer, std::string* error);
  /// Frees the textures and the rasterizer (the context must still be current).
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
  struct Cached {
    Rendered rendered;
    std::uint64_t lastUsed = 0;
  };

  std::unique_ptr<TextRasterizer> rasterizer_;
  std::map<StringKey, Cached> strings_;
  std::uint64_t frame_ = 0;
};

}  // namespace eng
