#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace eng {

class Texture;

/// How a texture's alpha channel must be drawn.
enum class TextureAlpha {
  kOpaque,   ///< every pixel opaque
  kCutout,   ///< only fully clear and fully opaque pixels: alpha test, no blending needed
  kBlended,  ///< soft edges or see-through pixels: needs blending and back-to-front order
};

/// How a texture is sampled. Pixel-art sprites stay crisp; surfaces are smoothed with mipmaps.
enum class TextureSampling {
  kSurface,   ///< repeat, linear with mipmaps (walls, floors)
  kPixelArt,  ///< clamp, nearest (sprites)
  kUi,        ///< clamp, linear (UI pictures and text)
};

/// GL textures made from the engine's `Texture`s: uploaded on first use, uploaded again when
/// `version()` changes, freed once the `Texture` is gone (`Sweep`). A null or empty texture is
/// a 1x1 white one, so untextured surfaces show their plain colour. Needs a current context.
class GlTextureCache {
 public:
  struct Entry {
    unsigned id = 0;
    TextureAlpha alpha = TextureAlpha::kOpaque;
  };

  GlTextureCache() = default;
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  void Init();
  /// Frees every GL object (the context must still be current).
  void Destroy();

  /// The GL texture for `texture`, uploading it if it is new or changed; the smaller levels
  /// are made the first time it is asked for with `kSurface` sampling.
  const Entry& Get(const std::shared_ptr<Texture>& texture, TextureSampling sampling);
  const Entry& white() const { return white_; }
  unsigned Sampler(TextureSampling sampling) const { return samplers_[static_cast<int>(sampling)]; }

  /// Frees the GL textures whose `Texture` no longer exists.
  void Sweep();
  /// Textures currently held (the white one not counted).
  std::size_t size() const { return entries_.size(); }
  /// Uploads done since `Init`, first ones and re-uploads alike.
  std::uint64_t uploads() const { return uploads_; }

 private:
  struct Cached {
    std::weak_ptr<Texture> source;
    std::uint64_t version = 0;
    Entry entry;
    bool mipmapped = false;
  };

  void Upload(const Texture& texture, Cached& cached);

  std::unordered_map<const Texture*, Cached> entries_;
  Entry white_;
  unsigned samplers_[3] = {0, 0, 0};
  std::uint64_t uploads_ = 0;
};

}  // namespace eng
