#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace eng {

class RenderSystem;

/// Image files loaded once and shared: asking for the same path again gives the same texture.
/// Decoding goes through the render system's image decoder.
class TextureCache {
 public:
  explicit TextureCache(const RenderSystem& render) : render_(render) {}

  /// The texture of the image file at `path`, named after the file's stem. On failure returns
  /// null, logs a warning and, when `error` is not null, puts "path: reason" in it. Failures
  /// are not remembered, so a file that appears later loads then.
  std::shared_ptr<Texture> Load(const std::filesystem::path& path, std::string* error = nullptr);

  /// The texture already loaded from `path`, or null.
  std::shared_ptr<Texture> Find(const std::filesystem::path& path) const;
  std::size_t size() const { return textures_.size(); }
  void Clear() { textures_.clear(); }

 private:
  const RenderSystem& render_;
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace eng
