#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

/// A picture: RGBA8 pixels, rows top to bottom. Shared by materials, sprites and UI images;
/// the renderer uploads it on first use and re-uploads when `version` changes.
class Texture {
 public:
  Texture() = default;
  Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name = {});

  /// A single-colour texture, handy for plain boxes and UI panels.
  static std::shared_ptr<Texture> Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                        std::uint8_t a = 255, std::string name = {});

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  /// Replaces the pixels (width * height * 4 bytes).
  void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
  /// Bumped by every change of the pixels.
  std::uint64_t version() const { return version_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::string name_;
  std::uint64_t version_ = 0;
};

}  // namespace eng
