/*
 * A plain value object carries the player's options between the preferences store and the running
 * engine. Load builds one from the store and brings the numbers into range, Store writes it back
 * under the same keys, and Apply pushes it into the sound, screen, renderer and live components.
 * Editing a field alone changes neither the store nor the game; the caller has to follow with
 * Store, Apply or both.
 */
#include "screens/GameSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/platform/Devices.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "input/TouchControlsLook.h"
#include "player/PlayerScript.h"
#include "screens/CaptionsScript.h"

namespace orbel {

namespace {

/// The flicker a light has when nobody asked for it to be steady.
constexpr float kFlicker = eng::RenderSettings{}.flickerAmount;

// A NaN would pass through the clamp unchanged, so a value that is not finite gives the fallback
// instead. Finite ones are clamped: a stored sensitivity of 7 reads as 4.
float ReadFloat(const eng::Prefs& prefs, const char* key, float fallback, float lo, float hi) {
  const float v = prefs.GetFloat(key, fallback);
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// Nonzero counts as true, so a hand-edited 2 reads the same as 1.
bool ReadBool(const eng::Prefs& prefs, const char* key, bool fallback) {
  return prefs.GetInt(key, fallback ? 1 : 0) != 0;
}

}  // namespace

GameSettings GameSettings::Load(const eng::Prefs& prefs) {
  // The field initialisers are the defaults; each read below passes the field's current value as
  // its fallback, so a default is changed in the struct alone.
  GameSettings s;
  s.masterVolume = ReadFloat(prefs, kMasterVolume, s.masterVolume, 0.0f, 1.0f);
  s.musicVolume = ReadFloat(prefs, kMusicVolume, s.musicVolume, 0.0f, 1.0f);
  s.voicesVolume = ReadFloat(prefs, kVoicesVolume, s.voicesVolume, 0.0f, 1.0f);
  s.effectsVolume = ReadFloat(prefs, kEffectsVolume, s.effectsVolume, 0.0f, 1.0f);
  s.captions = ReadBool(prefs, kCaptions, s.captions);
  const int size = prefs.GetInt(kCaptionSize, static_cast<int>(s.captionSize));
  // Clamped before the cast so that the enum holds one of its three named values: a stored 5
  // becomes kLarge, a -1 becomes kSmall.
  s.captionSize = static_cast<CaptionSize>(std::clamp(size, 0, 2));
  s.lookSensitivity =
      ReadFloat(prefs, kLookSensitivity, s.lookSensitivity, kMinSensitivity, kMaxSensitivity);
  s.invertLook = ReadBool(prefs, kInvertLook, s.invertLook);
  s.fullscreen = ReadBool(prefs, kFullscreen, s.fullscreen);
  s.vsync = ReadBool(prefs, kVsync, s.vsync);
  s.reducedFlicker = ReadBool(prefs, kReducedFlicker, s.reducedFlicker);
  s.touchControlsSize =
      ReadFloat(prefs, kTouchControlsSize, s.touchControlsSize, kMinTouchSize, kMaxTouchSize);
  s.touchControlsOpacity =
      ReadFloat(prefs, kTouchControlsOpacity, s.touchControlsOpacity, kMinTouchOpacity, 1.0f);
  return s;
}

// Values are written as they stand, without a range check; the limits are enforced when Load reads
// them. A new setting needs a line both here and in Load, or it will not survive a restart.
void GameSettings::Store(eng::Prefs& prefs) const {
  prefs.SetFloat(kMasterVolume, masterVolume);
  prefs.SetFloat(kMusicVolume, musicVolume);
  prefs.SetFloat(kVoicesVolume, voicesVolume);
  prefs.SetFloat(kEffectsVolume, effectsVolume);
  prefs.SetInt(kCaptions, captions ? 1 : 0);
  prefs.SetInt(kCaptionSize, static_cast<int>(captionSize));
  prefs.SetFloat(kLookSensitivity, lookSensitivity);
  prefs.SetInt(kInvertLook, invertLook ? 1 : 0);
  prefs.SetInt(kFullscreen, fullscreen ? 1 : 0);
  prefs.SetInt(kVsync, vsync ? 1 : 0);
  prefs.SetInt(kReducedFlicker, reducedFlicker ? 1 : 0);
  prefs.SetFloat(kTouchControlsSize, touchControlsSize);
  prefs.SetFloat(kTouchControlsOpacity, touchControlsOpacity);
  prefs.Save();
}

void GameSettings::ApplySound(eng::Engine& engine) const {
  eng::AudioSystem& audio = engine.audio();
  audio.SetMasterVolume(masterVolume);
  audio.SetCategoryVolume(eng::SoundCategory::kMusic, musicVolume);
  audio.SetCategoryVolume(eng::SoundCategory::kVoices, voicesVolume);
  audio.SetCategoryVolume(eng::SoundCategory::kEffects, effectsVolume);
}

void GameSettings::Apply(eng::Engine& engine) const {
  ApplySound(engine);
  eng::Screen& screen = engine.devices().screen();
  screen.fullScreen = fullscreen;
  screen.vsync = vsync;
  // Set on the renderer's shared settings, so it needs no loop over components as the options
  // below do.
  engine.render().settings().flickerAmount = flickerAmount();
  // Where no such component is found the loop does nothing, which lets the same call serve the
  // menus and the school. The values are copied, so a component created later does not get them
  // from this call.
  for (PlayerScript* player : engine.FindComponents<PlayerScript>(true)) {
    player->mouseSensitivity = lookSensitivity;
    player->invertLook = invertLook;
  }
  for (CaptionsScript* captionsScript : engine.FindComponents<CaptionsScript>(true)) {
    captionsScript->show = captions;
    captionsScript->fontSize = CaptionFontSize(captionSize);
  }
  for (TouchControlsLook* look : engine.FindComponents<TouchControlsLook>(true))
    look->SetLook(touchControlsSize, touchControlsOpacity);
}

// kMedium leaves the switch for the final return, so a value outside the enum would also get 22.
int GameSettings::CaptionFontSize(CaptionSize size) {
  switch (size) {
    case CaptionSize::kSmall:
      return 18;
    case CaptionSize::kLarge:
      return 30;
    case CaptionSize::kMedium:
      break;
  }
  return 22;
}

std::string GameSettings::CaptionSizeName(CaptionSize size) {
  switch (size) {
    case CaptionSize::kSmall:
      return "Small";
    case CaptionSize::kLarge:
      return "Large";
    case CaptionSize::kMedium:
      break;
  }
  return "Medium";
}

// Reduced flicker gives 0, no dip at all; otherwise the renderer's own default amount is used.
float GameSettings::flickerAmount() const {
  return reducedFlicker ? 0.0f : kFlicker;
}

}  // namespace orbel
