/*
 * Holds a working copy of the player's settings and keeps three things in line with it: the stored
 * preferences, the running engine and the controls on screen. SetLevel and Flip alter the copy,
 * then Changed stores, applies and redraws it. Start and Open load the copy afresh from the
 * preferences, which loses nothing because each change has been stored already. Leaving the panel
 * saves the preferences.
 */
#include "screens/SettingsScript.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Devices.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/InspectRef.h"

namespace orbel {

namespace {

using Level = SettingsScript::Level;
using Switch = SettingsScript::Switch;

constexpr std::size_t Index(Level level) {
  return static_cast<std::size_t>(level);
}
constexpr std::size_t Index(Switch which) {
  return static_cast<std::size_t>(which);
}

// The pointer leads into the given settings, so writing through it changes them. It is null for
// kCount, which callers must check or rule out.
float* Field(GameSettings& s, Level level) {
  switch (level) {
    case Level::kMasterVolume:
      return &s.masterVolume;
    case Level::kMusicVolume:
      return &s.musicVolume;
    case Level::kVoicesVolume:
      return &s.voicesVolume;
    case Level::kEffectsVolume:
      return &s.effectsVolume;
    case Level::kLookSensitivity:
      return &s.lookSensitivity;
    case Level::kTouchControlsSize:
      return &s.touchControlsSize;
    case Level::kTouchControlsOpacity:
      return &s.touchControlsOpacity;
    case Level::kCount:
      break;
  }
  return nullptr;
}

/// "80 %" for the volumes and opacity, "1.25" for sensitivity, "1.25x" for size.
std::string ValueText(Level level, float value) {
  // Percentages are rounded, not cut off: 0.456 shows as "46 %".
  char buffer[16];
  if (level == Level::kLookSensitivity)
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
  else if (level == Level::kTouchControlsSize)
    std::snprintf(buffer, sizeof buffer, "%.2fx", static_cast<double>(value));
  else
    std::snprintf(buffer, sizeof buffer, "%d %%", static_cast<int>(std::lround(value * 100.0f)));
  return buffer;
}

const char* OnOff(bool on) {
  return on ? "On" : "Off";
}

}  // namespace

void SettingsScript::Start() {
  // The stored fullscreen value is kept when running headless; otherwise the screen's actual state
  // replaces it, so the next Flip starts from what the player sees.
  settings_ = GameSettings::Load(engine().prefs());
  // The window may have been switched by F11 or the command line since the last store.
  if (engine().devices().headless() == nullptr)
    settings_.fullscreen = engine().devices().screen().fullScreen;
  Show();
}

void SettingsScript::Open() {
  // Loading again on each opening picks up changes made elsewhere since this component started.
  Start();
  if (panel)
    panel->SetActive(true);
  ShowGeneral();
}

void SettingsScript::Back() {
  // From the controls page Back only returns to the first page; a second Back saves and leaves.
  if (controlsPage && controlsPage->activeSelf()) {
    ShowGeneral();
    return;
  }
  engine().prefs().Save();
  // A set backScene takes precedence: the scene is loaded and the panel is left as it is.
  if (!backScene.empty()) {
    engine().scenes().LoadScene(backScene);
    return;
  }
  if (panel)
    panel->SetActive(false);
}

void SettingsScript::ShowGeneral() {
  if (generalPage)
    generalPage->SetActive(true);
  if (controlsPage)
    controlsPage->SetActive(false);
}

void SettingsScript::ShowControls() {
  if (generalPage)
    generalPage->SetActive(false);
  if (controlsPage)
    controlsPage->SetActive(true);
}

void SettingsScript::SetLevel(Level level, float value) {
  float* field = Field(settings_, level);
  // The null test must come before the comparison that reads through the pointer. NaN and infinity
  // are refused, and an unchanged value skips the store, apply and redraw.
  if (field == nullptr || !std::isfinite(value) || *field == value)
    return;
  *field = value;
  Changed();
}

void SettingsScript::Flip(Switch which) {
  switch (which) {
    case Switch::kCaptions:
      settings_.captions = !settings_.captions;
      break;
    case Switch::kCaptionSize:
      // The size steps through values 0, 1, 2 and back to 0, as (2 + 1) % 3 is 0. A fourth size
      // would need the 3 changed too.
      settings_.captionSize =
          static_cast<GameSettings::CaptionSize>((static_cast<int>(settings_.captionSize) + 1) % 3);
      break;
    case Switch::kInvertLook:
      settings_.invertLook = !settings_.invertLook;
      break;
    case Switch::kFullscreen:
      settings_.fullscreen = !settings_.fullscreen;
      break;
    case Switch::kVsync:
      settings_.vsync = !settings_.vsync;
      break;
    case Switch::kReducedFlicker:
      settings_.reducedFlicker = !settings_.reducedFlicker;
      break;
    // Not a real switch, so it returns without storing or applying anything.
    case Switch::kCount:
      return;
  }
  Changed();
}

void SettingsScript::Changed() {
  settings_.Store(engine().prefs());
  settings_.Apply(engine());
  Show();
}

void SettingsScript::Show() {
  for (std::size_t i = 0; i < Index(Level::kCount); ++i) {
    const auto level = static_cast<Level>(i);
    // Field's result is used without a null test, so every level before kCount needs its own case
    // there.
    const float value = *Field(settings_, level);
    // The slider is set without notifying, so a redraw is not taken for a move by the player.
    // Levels with no slider or text in the scene are passed over.
    if (sliders[i])
      sliders[i]->SetValueWithoutNotify(value);
    if (values[i])
      values[i]->text = ValueText(level, value);
  }
  // Sets one button's caption, skipping switches the scene has no text for.
  const auto caption = [this](Switch which, std::string text) {
    if (switches[Index(which)])
      switches[Index(which)]->text = std::move(text);
  };
  caption(Switch::kCaptions, OnOff(settings_.captions));
  caption(Switch::kCaptionSize, GameSettings::CaptionSizeName(settings_.captionSize));
  caption(Switch::kInvertLook, OnOff(settings_.invertLook));
  caption(Switch::kFullscreen, OnOff(settings_.fullscreen));
  caption(Switch::kVsync, OnOff(settings_.vsync));
  caption(Switch::kReducedFlicker, OnOff(settings_.reducedFlicker));
}

// The values reported are those of the working copy, not read back from the preferences.
void SettingsScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("panel", InspectTarget(panel));
  sink.Field("backScene", backScene);
  sink.Field("masterVolume", settings_.masterVolume);
  sink.Field("musicVolume", settings_.musicVolume);
  sink.Field("voicesVolume", settings_.voicesVolume);
  sink.Field("effectsVolume", settings_.effectsVolume);
  sink.Field("captions", settings_.captions);
  sink.Field("captionSize", GameSettings::CaptionSizeName(settings_.captionSize));
  sink.Field("lookSensitivity", settings_.lookSensitivity);
  sink.Field("invertLook", settings_.invertLook);
  sink.Field("fullscreen", settings_.fullscreen);
  sink.Field("vsync", settings_.vsync);
  sink.Field("reducedFlicker", settings_.reducedFlicker);
  sink.Field("touchControlsSize", settings_.touchControlsSize);
  sink.Field("touchControlsOpacity", settings_.touchControlsOpacity);
}

}  // namespace orbel
