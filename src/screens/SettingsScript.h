#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"
#include "screens/GameSettings.h"

namespace eng {
class GameObject;
class Slider;
class Text;
}  // namespace eng

namespace orbel {

/// The settings panel: its sliders and switches show the player's settings when it opens, and
/// every change is stored at once and put in force at once (a volume is heard, the captions
/// grow, the window goes fullscreen), so there is no "apply" to forget. Two pages: sound, look
/// and display, and the controls (`RebindScript`).
///
/// The same panel serves the main menu and the pause menu, where Back closes it, and the
/// "Settings" scene of its own, where Back goes to `backScene`.
class SettingsScript : public eng::Component, public eng::Inspectable {
 public:
  /// The settings a slider sets.
  enum class Level {
    kMasterVolume,
    kMusicVolume,
    kVoicesVolume,
    kEffectsVolume,
    kLookSensitivity,
    kTouchControlsSize,
    kTouchControlsOpacity,
    kCount
  };
  /// The settings a button turns on and off (the caption size goes round three sizes).
  enum class Switch {
    kCaptions,
    kCaptionSize,
    kInvertLook,
    kFullscreen,
    kVsync,
    kReducedFlicker,
    kCount
  };

  /// Scene-set: the slider of each level and the text beside it that shows its value.
  std::array<eng::Ref<eng::Slider>, static_cast<std::size_t>(Level::kCount)> sliders;
  std::array<eng::Ref<eng::Text>, static_cast<std::size_t>(Level::kCount)> values;
  /// Scene-set: the caption of each switch's button ("On", "Off", "Medium").
  std::array<eng::Ref<eng::Text>, static_cast<std::size_t>(Switch::kCount)> switches;
  /// The panel as a whole, and its two pages.
  eng::Ref<eng::GameObject> panel;
  eng::Ref<eng::GameObject> generalPage;
  eng::Ref<eng::GameObject> controlsPage;
  /// Where Back goes when the panel is a scene of its own; empty: Back closes the panel.
  std::string backScene;

  /// Shows the panel on its first page with the settings as stored.
  void Open();
  void Back();
  void ShowGeneral();
  void ShowControls();

  /// A slider moved (also from the keys or a pad).
  void SetLevel(Level level, float value);
  /// A switch's button pressed.
  void Flip(Switch which);

  const GameSettings& settings() const { return settings_; }

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;

 private:
  /// The sliders and captions to what `settings_` holds.
  void Show();
  /// Stores and applies after a change.
  void Changed();

  GameSettings settings_;
};

}  // namespace orbel
