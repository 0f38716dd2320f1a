#pragma once

#include <string>

namespace eng {
class Engine;
class Prefs;
}  // namespace eng

namespace orbel {

/// What a player sets up once and expects kept: sound, captions, look, display, flicker and
/// the on-screen controls. Each value lives in the preferences store under its own key (see
/// `kKeys`), so a hand edit of prefs.json works too; a missing key, or one of the wrong type,
/// reads as the default, and a value out of range is brought back into it.
///
/// The settings screen writes them as they change; `Apply` puts them in force in whatever is
/// running (the school when paused, the sound everywhere), and the school and the window read
/// them again at every start.
struct GameSettings {
  // Preference keys (booleans are stored as the ints 0 and 1).
  static constexpr const char* kMasterVolume = "MasterVolume";
  static constexpr const char* kMusicVolume = "MusicVolume";
  static constexpr const char* kVoicesVolume = "VoicesVolume";
  static constexpr const char* kEffectsVolume = "EffectsVolume";
  static constexpr const char* kCaptions = "Captions";
  static constexpr const char* kCaptionSize = "CaptionSize";
  static constexpr const char* kLookSensitivity = "MouseSensitivity";
  static constexpr const char* kInvertLook = "InvertLook";
  static constexpr const char* kFullscreen = "Fullscreen";
  static constexpr const char* kVsync = "Vsync";
  static constexpr const char* kReducedFlicker = "ReducedFlicker";
  static constexpr const char* kTouchControlsSize = "TouchControlsSize";
  static constexpr const char* kTouchControlsOpacity = "TouchControlsOpacity";

  enum class CaptionSize { kSmall = 0, kMedium = 1, kLarge = 2 };

  static constexpr float kMinSensitivity = 0.1f;
  static constexpr float kMaxSensitivity = 4.0f;
  static constexpr float kMinTouchSize = 0.75f;
  static constexpr float kMaxTouchSize = 1.5f;
  static constexpr float kMinTouchOpacity = 0.2f;

  /// [0..1] each.
  float masterVolume = 1.0f;
  float musicVolume = 0.8f;
  float voicesVolume = 1.0f;
  float effectsVolume = 1.0f;
  bool captions = true;
  CaptionSize captionSize = CaptionSize::kMedium;
  /// [kMinSensitivity..kMaxSensitivity] degrees of turn per unit of look input.
  float lookSensitivity = 1.0f;
  /// Turn left for a move right (mouse, swipe and stick alike).
  bool invertLook = false;
  bool fullscreen = false;
  bool vsync = true;
  /// Lights held steady instead of flickering.
  bool reducedFlicker = false;
  /// [kMinTouchSize..kMaxTouchSize] scale of the on-screen controls.
  float touchControlsSize = 1.0f;
  /// [kMinTouchOpacity..1] how solid the on-screen controls are drawn.
  float touchControlsOpacity = 1.0f;

  static GameSettings Load(const eng::Prefs& prefs);
  /// Writes every value (and saves the file, so a crash keeps them).
  void Store(eng::Prefs& prefs) const;

  /// Puts the settings in force now: volumes on the engine's sound, and in the running school
  /// the look, captions, flicker and on-screen controls; fullscreen and vsync go to the screen,
  /// which the window follows after the frame.
  void Apply(eng::Engine& engine) const;
  /// Only the volumes; what a program does once its sound is set up.
  void ApplySound(eng::Engine& engine) const;

  /// [canvas units] the captions' text height for a size.
  static int CaptionFontSize(CaptionSize size);
  /// "Small", "Medium", "Large".
  static std::string CaptionSizeName(CaptionSize size);
  /// [0..1] the dip of a flickering light for this setting.
  float flickerAmount() const;
};

}  // namespace orbel
