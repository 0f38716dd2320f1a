/*
 * Turns UTF-8 strings into coverage bitmaps and pixel measurements through SDL_ttf. Until Init has
 * started the library, rendering yields nothing, a prefix measures 0 and a line is as high as the
 * pixel size asked for. Rendering and measuring take their fonts from one cache keyed by family,
 * style and clamped size, so a string is measured with the very handle that draws it. The cache
 * also keeps failures as null, and the default font's handle under the names of families that were
 * not found.
 */
#include "engine/render/sdl/SdlTtfTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/FontFiles.h"
#include "engine/render/TextLayout.h"

namespace eng {

namespace {

int TtfStyle(FontStyle style) {
  switch (style) {
    case FontStyle::kBold:
      return TTF_STYLE_BOLD;
    case FontStyle::kItalic:
      return TTF_STYLE_ITALIC;
    case FontStyle::kBoldAndItalic:
      return TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
    case FontStyle::kNormal:
      break;
  }
  return TTF_STYLE_NORMAL;
}

}  // namespace

SdlTtfTextRasterizer::~SdlTtfTextRasterizer() {
  // Fallbacks share the default font's handle, so each handle is closed once.
  std::set<TTF_Font*> open;
  for (auto& [key, font] : fonts_) {
    if (font != nullptr)
      open.insert(font);
  }
  // SDL_ttf needs its fonts closed while it is still running, so this loop has to stay ahead of
  // TTF_Quit.
  for (TTF_Font* font : open)
    TTF_CloseFont(font);
  fonts_.clear();
  if (started_)
    TTF_Quit();
}

bool SdlTtfTextRasterizer::Init(std::string* error) {
  // started_ stays true when only the default font is missing. A repeated call then skips
  // TTF_Init, and the destructor's single TTF_Quit still matches a single start.
  if (!started_) {
    if (TTF_Init() != 0) {
      if (error)
        *error = std::string("SDL_ttf: ") + TTF_GetError();
      return false;
    }
    started_ = true;
  }
  if (Font(FontFiles::kDefaultFamily, FontStyle::kNormal, 16) == nullptr) {
    if (error)
      *error = std::string("no font: ") + FontFiles::kDefaultFamily + " not found";
    return false;
  }
  return true;
}

TTF_Font* SdlTtfTextRasterizer::Font(const std::string& family, FontStyle style, int pixelSize) {
  // The clamp comes before the key is built, so sizes 0 and -5 both share the entry for size 1.
  pixelSize = std::clamp(pixelSize, 1, TextLayout::kMaxPixelSize);
  const FontKey key{family, static_cast<int>(style), pixelSize};
  if (auto it = fonts_.find(key); it != fonts_.end())
    return it->second;

  // The styled file if the family has one, else the plain one with SDL_ttf's own styling.
  std::filesystem::path path = FontFiles::Find(family, FontFiles::StyleSuffix(style));
  bool synthesise = false;
  if (path.empty()) {
    path = FontFiles::Find(family, "");
    synthesise = true;
  }
  if (path.empty() && family != FontFiles::kDefaultFamily) {
    if (warnedFamilies_.insert(family).second) {
      log::Warning("Font '{}' not found in assets/fonts or {}; using {}", family,
                   FontFiles::kSystemFolder, FontFiles::kDefaultFamily);
    }
    // This recursion goes one level deep at most, because the condition above excludes the default
    // family.
    TTF_Font* fallback = Font(FontFiles::kDefaultFamily, style, pixelSize);
    fonts_[key] = fallback;
    return fallback;
  }
  TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.string().c_str(), pixelSize);
  if (font != nullptr && synthesise)
    TTF_SetFontStyle(font, TtfStyle(style));
  if (font == nullptr && !path.empty())
    log::Warning("Cannot open font {}: {}", path.string(), TTF_GetError());
  // A null is stored as well, so a file that failed to open is neither tried nor logged again for
  // this key.
  fonts_[key] = font;
  return font;
}

std::optional<TextBitmap> SdlTtfTextRasterizer::Render(const std::string& text,
                                                       const std::string& family, FontStyle style,
                                                       int pixelSize, int wrapWidth,
                                                       TextLineAlign align) {
  TTF_Font* font = started_ && !text.empty() ? Font(family, style, pixelSize) : nullptr;
  if (font == nullptr)
    return std::nullopt;
  // The alignment is state of the cached font and outlives this call, so it is set anew before
  // each render.
  TTF_SetFontWrappedAlign(font, align == TextLineAlign::kCenter  ? TTF_WRAPPED_ALIGN_CENTER
                                : align == TextLineAlign::kRight ? TTF_WRAPPED_ALIGN_RIGHT
                                                                 : TTF_WRAPPED_ALIGN_LEFT);
  const SDL_Color white{255, 255, 255, 255};
  // A negative width becomes 0, with which SDL_ttf breaks at newlines only. Cast without the
  // clamp, -1 would become a huge unsigned width.
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
      font, text.c_str(), white, static_cast<Uint32>(std::max(wrapWidth, 0)));
  // RGBA32 means the bytes R, G, B, A in memory order on any endianness, which is why the copy
  // below finds alpha at offset 3.
  SDL_Surface* rgba =
      surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (surface)
    SDL_FreeSurface(surface);
  if (rgba == nullptr)
    return std::nullopt;
  // Blended text is the colour asked for (white) everywhere; only its alpha says anything.
  TextBitmap bitmap;
  bitmap.width = rgba->w;
  bitmap.height = rgba->h;
  bitmap.coverage.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Source rows are stepped by pitch, which can be more than 4 * w bytes because of padding; the
    // output rows are packed at w bytes each.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + rgba->pitch * y;
    std::uint8_t* out = bitmap.coverage.data() + static_cast<std::size_t>(y) * rgba->w;
    for (int x = 0; x < rgba->w; ++x)
      out[x] = row[x * 4 + 3];
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return bitmap;
}

int SdlTtfTextRasterizer::MeasurePrefix(const std::string& text, int codePoints,
                                        const std::string& family, FontStyle style, int pixelSize) {
  TTF_Font* font = started_ ? Font(family, style, pixelSize) : nullptr;
  if (font == nullptr || codePoints <= 0)
    return 0;
  // codePoints counts characters while substr counts bytes, and the two differ as soon as a
  // character takes more than one byte in UTF-8.
  const std::string prefix = text.substr(0, TextLayout::PrefixBytes(text, codePoints));
  int w = 0;
  int h = 0;
  if (prefix.empty() || TTF_SizeUTF8(font, prefix.c_str(), &w, &h) != 0)
    return 0;
  return w;
}

int SdlTtfTextRasterizer::LineHeight(const std::string& family, FontStyle style, int pixelSize) {
  TTF_Font* font = started_ ? Font(family, style, pixelSize) : nullptr;
  return font ? TTF_FontLineSkip(font) : pixelSize;
}

}  // namespace eng
