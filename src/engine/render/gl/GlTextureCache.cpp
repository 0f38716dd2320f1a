/*
 * Mirrors engine textures as GL textures and owns the shared samplers and the white fallback. A
 * lookup finds the entry by the texture's address, confirms through a weak pointer that it is
 * still the same object, and uploads when it is new or its version changed. Each upload also
 * classifies the alpha channel. Init must run first, since the fallback and samplers are made
 * there, and Sweep later frees entries whose source has died.
 */
#include "engine/render/gl/GlTextureCache.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlApi.h"

namespace eng {

namespace {

// Clear pixels only lower the result to kCutout and the scan goes on, while one partial alpha
// settles it: 255, 0, 255 gives kCutout, and 255, 0, 128 gives kBlended.
TextureAlpha ClassifyAlpha(const std::vector<std::uint8_t>& rgba) {
  TextureAlpha kind = TextureAlpha::kOpaque;
  for (size_t i = 3; i < rgba.size(); i += 4) {
    const std::uint8_t a = rgba[i];
    if (a == 255)
      continue;
    if (a != 0)
      return TextureAlpha::kBlended;
    kind = TextureAlpha::kCutout;
  }
  return kind;
}

// A bound sampler object overrides the texture's own filter and wrap settings, so one texture can
// be drawn with different sampling.
GLuint MakeSampler(GLint minFilter, GLint magFilter, GLint wrap) {
  GLuint sampler = 0;
  glGenSamplers(1, &sampler);
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magFilter);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
  return sampler;
}

}  // namespace

void GlTextureCache::Init() {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_.id);
  glBindTexture(GL_TEXTURE_2D, white_.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glGenerateMipmap(GL_TEXTURE_2D);
  samplers_[static_cast<int>(TextureSampling::kSurface)] =
      MakeSampler(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT);
  samplers_[static_cast<int>(TextureSampling::kPixelArt)] =
      MakeSampler(GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE);
  samplers_[static_cast<int>(TextureSampling::kUi)] =
      MakeSampler(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
}

void GlTextureCache::Destroy() {
  for (auto& [key, cached] : entries_)
    glDeleteTextures(1, &cached.entry.id);
  entries_.clear();
  if (white_.id != 0)
    glDeleteTextures(1, &white_.id);
  white_ = {};
  for (unsigned& sampler : samplers_) {
    if (sampler != 0)
      glDeleteSamplers(1, &sampler);
    sampler = 0;
  }
}

const GlTextureCache::Entry& GlTextureCache::Get(const std::shared_ptr<Texture>& texture,
                                                 TextureSampling sampling) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0)
    return white_;
  auto [it, added] = entries_.try_emplace(texture.get());
  Cached& cached = it->second;
  // The address may belong to a texture that died and whose memory was reused.
  if (!added && cached.source.lock() != texture) {
    added = true;
    cached.source.reset();
  }
  // A fresh entry starts at version 0, which the texture's own version may equal, so being new has
  // to force the upload by itself.
  if (added || cached.version != texture->version()) {
    cached.source = texture;
    Upload(*texture, cached);
  }
  // Only smoothed surfaces sample smaller levels; making them for a full-screen backdrop costs a
  // software renderer more than the rest of the first frame.
  if (sampling == TextureSampling::kSurface && !cached.mipmapped && cached.entry.id != 0) {
    glBindTexture(GL_TEXTURE_2D, cached.entry.id);
    glGenerateMipmap(GL_TEXTURE_2D);
    cached.mipmapped = true;
  }
  // Id 0 means the last upload was refused for its size, and white stands in.
  return cached.entry.id != 0 ? cached.entry : white_;
}

void GlTextureCache::Upload(const Texture& texture, Cached& cached) {
  // Recorded before the size check, so a bad texture warns once per version instead of on every
  // lookup.
  cached.version = texture.version();
  const auto& pixels = texture.pixels();
  const size_t expected =
      static_cast<size_t>(texture.width()) * static_cast<size_t>(texture.height()) * 4;
  if (pixels.size() != expected) {
    log::Warning("Texture '{}' has {} bytes for {}x{} pixels (expected {}); drawn white",
                 texture.name(), pixels.size(), texture.width(), texture.height(), expected);
    if (cached.entry.id != 0)
      glDeleteTextures(1, &cached.entry.id);
    cached.entry = {};
    return;
  }
  if (cached.entry.id == 0)
    glGenTextures(1, &cached.entry.id);
  glBindTexture(GL_TEXTURE_2D, cached.entry.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go up top first, so texture coordinate v = 0 is the picture's top row.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, pixels.data());
  // Only level 0 was replaced; clearing the flag makes the next kSurface lookup rebuild the
  // smaller levels from the new picture.
  cached.mipmapped = false;
  cached.entry.alpha = ClassifyAlpha(pixels);
  ++uploads_;
}

void GlTextureCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      if (it->second.entry.id != 0)
        glDeleteTextures(1, &it->second.entry.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng
