#pragma once

#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
class Image;
struct Sprite;
}  // namespace eng

namespace orbel {

/// The game-over screen: one of five pictures for 5 seconds of game time, then the main menu.
/// One time in 98 it shows the rare picture instead, blown up and red with the scare sound, and
/// quits the application 5 seconds later.
class GameOverScript : public eng::Component, public eng::Inspectable {
 public:
  static constexpr float kShowSeconds = 5.0f;
  /// [seconds past the end of the countdown] how long the scare lasts before the quit.
  static constexpr float kScareSeconds = 5.0f;
  /// Draws of `chance` from this value up show the rare picture.
  static constexpr float kRareFrom = 98.0f;
  static constexpr const char* kMenuScene = "MainMenu";

  /// The ordinary pictures (scene-set; empty entries show nothing).
  std::array<std::shared_ptr<eng::Sprite>, 5> images;
  /// The rare scare picture (scene-set).
  std::shared_ptr<eng::Sprite> rare;

  /// Shows the picture these draws pick: `rare` when `drawnChance` is 98 or more, otherwise
  /// `images` at `drawnPicture` taken to the nearest integer (halves to the even one, kept
  /// within the array). The screen calls it with its own draws when it first runs.
  void ShowPicture(float drawnChance, float drawnPicture);
  /// Whether the rare picture is the one shown.
  bool rareShown() const { return chance >= kRareFrom; }

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  eng::Ref<eng::Image> image;
  eng::Ref<eng::AudioSource> audioDevice;
  float delay = 0.0f;
  float chance = 0.0f;
};

}  // namespace orbel
