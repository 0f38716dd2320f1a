// Placeholder sounds and pictures, made in code so a school needs no files for them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "scenes/SchoolParts.h"

namespace orbel::school {

namespace {
constexpr int kClipRate = 8000;  // [Hz] plenty for silence
// Side of the square picture, so a texture has 8 x 8 = 64 pixels.
constexpr int kPicturePixels = 8;
}  // namespace

// Rounds the length to whole samples: 0.5 seconds gives 4000. The length must not be negative,
// since the cast to an unsigned size would turn it into a huge count.
std::shared_ptr<eng::AudioClip> SilentClip(const std::string& name, float seconds) {
  const auto frames = static_cast<std::size_t>(std::lround(seconds * kClipRate));
  return eng::AudioClip::FromSamples(name, std::vector<float>(frames, 0.0f), 1, kClipRate);
}

std::shared_ptr<eng::Texture> PlainTexture(const std::string& name, glm::vec4 colour) {
  // Clamping comes before the cast, because 1.2 would otherwise become 306 and wrap to 50 in a
  // byte. Rounding takes 0.5 to 128.
  auto channel = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  std::vector<std::uint8_t> rgba;
  rgba.reserve(kPicturePixels * kPicturePixels * 4);
  for (int i = 0; i < kPicturePixels * kPicturePixels; ++i) {
    for (int k = 0; k < 4; ++k)
      rgba.push_back(channel(colour[k]));
  }
  return std::make_shared<eng::Texture>(kPicturePixels, kPicturePixels, std::move(rgba), name);
}

std::shared_ptr<eng::Material> PlainMaterial(const std::string& name, glm::vec4 colour) {
  return eng::Material::Make(name, {}, colour);
}

// Passes 8 / size as the scale, so a size of 2 gives 4 pixels to the unit. The size must be above
// 0.
std::shared_ptr<eng::Sprite> PlainSprite(const std::string& name, glm::vec4 colour, float size) {
  auto sprite = eng::Sprite::FromTexture(PlainTexture(name, colour),
                                         static_cast<float>(kPicturePixels) / size);
  sprite->name = name;
  return sprite;
}

}  // namespace orbel::school
