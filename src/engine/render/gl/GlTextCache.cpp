#include "engine/render/gl/GlTextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr const char* kDefaultFamily = "DejaVuSans";
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu";
constexpr int kMaxPixelSize = 512;
/// [frames] a string not drawn for this long gives its texture back.
constexpr std::uint64_t kUnusedFrames = 120;

const char* StyleSuffix(FontStyle style) {
  switch (style) {
    case FontStyle::kBold:
      return "-Bold";
    case FontStyle::kItalic:
      return "-Oblique";
    case FontStyle::kBoldAndItalic:
      return "-BoldOblique";
    case FontStyle::kNormal:
      break;
  }
  return "";
}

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

/// The file of a family in a style, if there is one. Family names are used as file names, so
/// anything that could leave the font folders is refused.
std::filesystem::path FindFontFile(const std::string& family, const std::string& suffix) {
  if (family.empty() || family.find_first_of("/\\") != std::string::npos || family == "." ||
      family == "..") {
    return {};
  }
  for (const char* dir : {"assets/fonts", kSystemFontDir}) {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::path(dir) / (family + suffix + ".ttf");
    if (std::filesystem::is_regular_file(path, ec))
      return path;
  }
  return {};
}

size_t Utf8PrefixBytes(const std::string& text, int codePoints) {
  size_t i = 0;
  int seen = 0;
  while (i < text.size()) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (seen == codePoints)
        return i;
      ++seen;
    }
    ++i;
  }
  return text.size();
}

}  // namespace

bool GlTextCache::Init(std::string* error) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    if (error)
      *error = std::string("SDL_ttf: ") + TTF_GetError();
    return false;
  }
  started_ = true;
  if (Font(kDefaultFamily, FontStyle::kNormal, 16) == nullptr) {
    if (error)
      *error = std::string("no font: ") + kDefaultFamily + " not found";
    return false;
  }
  return true;
}

void GlTextCache::Destroy() {
  for (auto& [key, cached] : strings_)
    glDeleteTextures(1, &cached.rendered.id);
  strings_.clear();
  // Fallbacks share the default font's handle, so each handle is closed once.
  std::set<TTF_Font*> open;
  for (auto& [key, font] : fonts_) {
    if (font != nullptr)
      open.insert(font);
  }
  for (TTF_Font* font : open)
    TTF_CloseFont(font);
  fonts_.clear();
  if (started_)
    TTF_Quit();
  started_ = false;
}

TTF_Font* GlTextCache::Font(const std::string& family, FontStyle style, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  const FontKey key{family, static_cast<int>(style), pixelSize};
  if (auto it = fonts_.find(key); it != fonts_.end())
    return it->second;

  // The styled file if the family has one, else the plain one with SDL_ttf's own styling.
  std::filesystem::path path = FindFontFile(family, StyleSuffix(style));
  bool synthesise = false;
  if (path.empty()) {
    path = FindFontFile(family, "");
    synthesise = true;
  }
  if (path.empty() && family != kDefaultFamily) {
    static std::set<std::string> warned;
    if (warned.insert(family).second) {
      log::Warning("Font '{}' not found in assets/fonts or {}; using {}", family, kSystemFontDir,
                   kDefaultFamily);
    }
    TTF_Font* fallback = Font(kDefaultFamily, style, pixelSize);
    fonts_[key] = fallback;
    return fallback;
  }
  TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.string().c_str(), pixelSize);
  if (font != nullptr && synthesise)
    TTF_SetFontStyle(font, TtfStyle(style));
  if (font == nullptr && !path.empty()) {
    log::Warning("Cannot open font {}: {}", path.string(), TTF_GetError());
  }
  fonts_[key] = font;
  return font;
}

const GlTextCache::Rendered* GlTextCache::Get(const std::string& text, const std::string& family,
                                              FontStyle style, int pixelSize, int wrapWidth,
                                              TextLineAlign align) {
  if (text.empty() || !started_)
    return nullptr;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  wrapWidth = std::max(wrapWidth, 0);
  const StringKey key{text,      family,    static_cast<int>(style),
                      pixelSize, wrapWidth, static_cast<int>(align)};
  if (auto it = strings_.find(key); it != strings_.end()) {
    it->second.lastUsed = frame_;
    return it->second.rendered.id != 0 ? &it->second.rendered : nullptr;
  }

  Cached cached;
  cached.lastUsed = frame_;
  if (TTF_Font* font = Font(family, style, pixelSize)) {
    TTF_SetFontWrappedAlign(font, align == TextLineAlign::kCenter  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextLineAlign::kRight ? TTF_WRAPPED_ALIGN_RIGHT
                                                                   : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth));
    SDL_Surface* rgba =
        surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (surface)
      SDL_FreeSurface(surface);
    if (rgba != nullptr) {
      glGenTextures(1, &cached.rendered.id);
      glBindTexture(GL_TEXTURE_2D, cached.rendered.id);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   rgba->pixels);
      glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
      cached.rendered.width = rgba->w;
      cached.rendered.height = rgba->h;
      SDL_FreeSurface(rgba);
    }
  }
  // Failures are kept too (with no texture) so a bad string is not retried every frame.
  auto& stored = strings_[key] = cached;
  return stored.rendered.id != 0 ? &stored.rendered : nullptr;
}

int GlTextCache::MeasurePrefix(const std::string& text, int codePoints, const std::string& family,
                               FontStyle style, int pixelSize) {
  TTF_Font* font = started_ ? Font(family, style, pixelSize) : nullptr;
  if (font == nullptr || codePoints <= 0)
    return 0;
  const std::string prefix = text.substr(0, Utf8PrefixBytes(text, codePoints));
  int w = 0;
  int h = 0;
  if (prefix.empty() || TTF_SizeUTF8(font, prefix.c_str(), &w, &h) != 0)
    return 0;
  return w;
}

int GlTextCache::LineHeight(const std::string& family, FontStyle style, int pixelSize) {
  TTF_Font* font = started_ ? Font(family, style, pixelSize) : nullptr;
  return font ? TTF_FontLineSkip(font) : pixelSize;
}

void GlTextCache::EndFrame() {
  ++frame_;
  for (auto it = strings_.begin(); it != strings_.end();) {
    if (frame_ - it->second.lastUsed > kUnusedFrames) {
      if (it->second.rendered.id != 0)
        glDeleteTextures(1, &it->second.rendered.id);
      it = strings_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng
