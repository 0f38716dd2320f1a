/*
 * Turns strings into GL textures through a text rasterizer and keeps them between frames. A lookup
 * normalises the request into a key, returns the stored texture or renders and uploads a new one,
 * and stamps the entry with the current frame number. The end-of-frame call advances that number
 * and drops entries whose stamp has grown too old. Lookups give null until a rasterizer has been
 * handed over.
 */
#include "engine/render/gl/GlTextCache.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/render/TextLayout.h"
#include "engine/render/gl/GlApi.h"

namespace eng {

namespace {

/// [frames] a string not drawn for this long gives its texture back.
constexpr std::uint64_t kUnusedFrames = 120;

}  // namespace

bool GlTextCache::Init(std::unique_ptr<TextRasterizer> rasterizer, std::string* error) {
  rasterizer_ = std::move(rasterizer);
  if (!rasterizer_) {
    if (error)
      *error = "no text rasterizer";
    return false;
  }
  return rasterizer_->Init(error);
}

void GlTextCache::Destroy() {
  for (auto& [key, cached] : strings_) {
    if (cached.rendered.id != 0)
      glDeleteTextures(1, &cached.rendered.id);
  }
  strings_.clear();
  rasterizer_.reset();
}

const GlTextCache::Rendered* GlTextCache::Get(const std::string& text, const std::string& family,
                                              FontStyle style, int pixelSize, int wrapWidth,
                                              TextLineAlign align) {
  if (text.empty() || !rasterizer_)
    return nullptr;
  // Clamping comes before the key is built, so requests that would render alike share one entry:
  // sizes 0 and 1 are both stored as 1.
  pixelSize = std::clamp(pixelSize, 1, TextLayout::kMaxPixelSize);
  wrapWidth = std::max(wrapWidth, 0);
  const StringKey key{text,      family,    static_cast<int>(style),
                      pixelSize, wrapWidth, static_cast<int>(align)};
  if (auto it = strings_.find(key); it != strings_.end()) {
    it->second.lastUsed = frame_;
    // A remembered failure has id 0 and comes back as null without calling the rasterizer again.
    return it->second.rendered.id != 0 ? &it->second.rendered : nullptr;
  }

  Cached cached;
  cached.lastUsed = frame_;
  const std::optional<TextBitmap> bitmap =
      rasterizer_->Render(text, family, style, pixelSize, wrapWidth, align);
  if (bitmap && bitmap->width > 0 && bitmap->height > 0) {
    // White everywhere with the coverage as alpha: GLES and WebGL have no swizzle to make an
    // alpha-only texture read as white.
    std::vector<std::uint8_t> rgba(bitmap->coverage.size() * 4, 255);
    // Alpha is the fourth byte of each pixel, so coverage[2] lands in rgba[11].
    for (std::size_t i = 0; i < bitmap->coverage.size(); ++i)
      rgba[i * 4 + 3] = bitmap->coverage[i];
    glGenTextures(1, &cached.rendered.id);
    glBindTexture(GL_TEXTURE_2D, cached.rendered.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap->width, bitmap->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.data());
    cached.rendered.width = bitmap->width;
    cached.rendered.height = bitmap->height;
  }
  // Failures are kept too (with no texture) so a bad string is not retried every frame.
  auto& stored = strings_[key] = cached;
  // Map nodes stay put when others are added, so the pointer holds until EndFrame or Destroy
  // erases this entry.
  return stored.rendered.id != 0 ? &stored.rendered : nullptr;
}

int GlTextCache::MeasurePrefix(const std::string& text, int codePoints, const std::string& family,
                               FontStyle style, int pixelSize) {
  return rasterizer_ ? rasterizer_->MeasurePrefix(text, codePoints, family, style, pixelSize) : 0;
}

int GlTextCache::LineHeight(const std::string& family, FontStyle style, int pixelSize) {
  return rasterizer_ ? rasterizer_->LineHeight(family, style, pixelSize) : pixelSize;
}

void GlTextCache::EndFrame() {
  ++frame_;
  for (auto it = strings_.begin(); it != strings_.end();) {
    // A string last used in frame 10 survives at 130 (difference 120) and goes at 131.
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
