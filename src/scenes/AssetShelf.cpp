#include "scenes/AssetShelf.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "scenes/SchoolParts.h"

namespace orbel {

namespace {

// Folders (and name beginnings) that hold the characters' lines, and the sounds in them that
// are not speech. New lines go in these folders; a new non-speech sound there goes in the list.
// The asset check holds this to what captions.json says has a speaker.
constexpr std::string_view kSpokenGroups[] = {
    "quiz/orbel_", "orbel/", "principal/", "playtime/", "bully/", "sweep/",
};
constexpr std::string_view kUnspokenInSpokenGroups[] = {
    "quiz/orbel_screech",
    "orbel/slap",
    "principal/whistle",
    "principal/delay",
};

}  // namespace

eng::SoundCategory AssetShelf::CategoryOf(std::string_view soundName) {
  if (soundName.starts_with("music/"))
    return eng::SoundCategory::kMusic;
  if (std::find(std::begin(kUnspokenInSpokenGroups), std::end(kUnspokenInSpokenGroups),
                soundName) != std::end(kUnspokenInSpokenGroups))
    return eng::SoundCategory::kEffects;
  const bool spoken =
      std::any_of(std::begin(kSpokenGroups), std::end(kSpokenGroups),
                  [&](std::string_view group) { return soundName.starts_with(group); });
  return spoken ? eng::SoundCategory::kVoices : eng::SoundCategory::kEffects;
}

std::shared_ptr<eng::Texture> AssetShelf::Picture(const std::string& name, glm::vec4 standIn) {
  const std::string path = engine_.assets().Path("pictures/" + name + ".png");
  if (path.empty() || !std::filesystem::exists(path)) {
    missing_.push_back("pictures/" + name + ".png");
    return school::PlainTexture(name, standIn);
  }
  // Headless there is nothing to see and no decoder: the stand-in keeps the sizes.
  if (!engine_.render().hasImageDecoder())
    return school::PlainTexture(name, standIn);
  std::shared_ptr<eng::Texture> texture = engine_.render().textures().Load(path);
  if (texture == nullptr) {
    missing_.push_back("pictures/" + name + ".png");
    return school::PlainTexture(name, standIn);
  }
  texture->SetName(name);
  return texture;
}

std::shared_ptr<eng::Sprite> AssetShelf::Sprite(const std::string& name, float height,
                                                glm::vec2 pivot, glm::vec4 standIn) {
  const std::shared_ptr<eng::Texture> texture = Picture(name, standIn);
  const float pixels = static_cast<float>(texture->height());
  auto sprite = eng::Sprite::FromTexture(texture, pixels / height);
  sprite->name = name;
  sprite->pivot = pivot;
  return sprite;
}

std::shared_ptr<eng::AudioClip> AssetShelf::Sound(const std::string& name, float standInSeconds) {
  const std::string path = engine_.assets().Path("sounds/" + name + ".ogg");
  std::shared_ptr<eng::AudioClip> clip;
  if (!path.empty() && std::filesystem::exists(path))
    clip = engine_.audio().LoadClip(path);
  if (clip == nullptr) {
    missing_.push_back("sounds/" + name + ".ogg");
    clip = school::SilentClip(name, standInSeconds);
  }
  clip->SetName(name);
  clip->SetCategory(CategoryOf(name));
  return clip;
}

}  // namespace orbel
