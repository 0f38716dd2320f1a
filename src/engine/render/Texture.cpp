/*
 * Holds a picture's pixels and counts their replacements, so whoever keeps an uploaded copy can
 * compare versions and see that it is stale.
 */
#include "engine/render/Texture.h"

#include <utility>

namespace eng {

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : width_(width), height_(height), pixels_(std::move(rgba)), name_(std::move(name)) {}

std::shared_ptr<Texture> Texture::Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                        std::uint8_t a, std::string name) {
  return std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{r, g, b, a}, std::move(name));
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  // Renaming leaves the count alone, since it calls for no new upload.
  ++version_;
}

}  // namespace eng
