#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace eng {
class AudioClip;
enum class SoundCategory;
class Engine;
class Texture;
struct Sprite;
}  // namespace eng

namespace orbel {

/// The game's pictures and sounds, taken from the assets folder by name: "characters/orbel_idle"
/// is pictures/characters/orbel_idle.png, "quiz/orbel_intro" sounds/quiz/orbel_intro.ogg. Each
/// file is read once per engine. A missing or broken file gives a plain stand-in (a flat colour,
/// silence of a given length) and a warning naming it, so a school still builds; the asset
/// check in the tests keeps the folder whole. Sounds come labelled with their `CategoryOf`, so
/// the player's music, voices and effects volumes reach them.
class AssetShelf {
 public:
  explicit AssetShelf(eng::Engine& engine) : engine_(engine) {}

  std::shared_ptr<eng::Texture> Picture(const std::string& name, glm::vec4 standIn);
  /// A picture drawn `height` world units tall, standing on `pivot` (0.5, 0 for a figure on
  /// the floor).
  std::shared_ptr<eng::Sprite> Sprite(const std::string& name, float height, glm::vec2 pivot,
                                      glm::vec4 standIn);
  /// A sound named after its path ("quiz/orbel_intro"), the name its caption is found by, in
  /// the category `CategoryOf(name)` (the stand-in too).
  std::shared_ptr<eng::AudioClip> Sound(const std::string& name, float standInSeconds = 1.0f);

  /// The kind of sound a sound name is: "music/..." is music; the characters' spoken lines
  /// (the sounds whose caption has a speaker) are voices; everything else is an effect.
  static eng::SoundCategory CategoryOf(std::string_view soundName);

  /// The names asked for that had no good file.
  const std::vector<std::string>& missing() const { return missing_; }

 private:
  eng::Engine& engine_;
  std::vector<std::string> missing_;
};

}  // namespace orbel
