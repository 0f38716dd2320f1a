// The settings panel: sound, look and display on one page, the controls on the other.
#include "scenes/SettingsScreen.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "input/KeyBindings.h"
#include "scenes/Sandbox.h"
#include "scenes/UiKit.h"
#include "screens/MenuNavigation.h"
#include "screens/RebindScript.h"
#include "screens/SettingsScript.h"

namespace orbel {

namespace {

using ui::kCentre;
using Level = SettingsScript::Level;
using Switch = SettingsScript::Switch;

const glm::vec4 kPanel{0.1f, 0.11f, 0.14f, 1.0f};
const glm::vec4 kTrack{0.25f, 0.25f, 0.28f, 1.0f};
const glm::vec4 kButtonBlue{0.22f, 0.3f, 0.42f, 1.0f};
const glm::vec4 kMuted{0.7f, 0.7f, 0.68f, 1.0f};
const ui::ButtonStyle kRowButton{.colour = kButtonBlue, .fontSize = 22};
const ui::ButtonStyle kPageButton{.colour = kButtonBlue, .fontSize = 26};

// [canvas units] the two columns' centres and the rows' spacing.
constexpr float kLeftColumn = -310.0f;
constexpr float kRightColumn = 310.0f;
constexpr float kFirstRow = 170.0f;
constexpr float kRowPitch = 60.0f;
constexpr float kLabelWidth = 300.0f;

// Rows count down from 0 at the top: row 0 lies at 170, row 6 at 170 - 60 * 6 = -190. Both pages
// use it, so a new pitch moves the controls as well as the sliders.
float RowY(int row) {
  return kFirstRow - kRowPitch * static_cast<float>(row);
}

// The box is shifted left by half its width, so its right edge falls on the column's centre and
// the right-aligned text ends there. In the left column it spans -610 to -310.
void RowLabel(eng::Scene& scene, eng::GameObject& page, const std::string& name, float column,
              int row, const std::string& text) {
  ui::Label(scene, page, name + "Label", kCentre, {column - 0.5f * kLabelWidth, RowY(row)},
            {kLabelWidth, 40}, text, 22, eng::TextAnchor::kMiddleRight);
}

// Right of the column's centre the track covers 20 to 200 and the value text 210 to 290. The left
// column thus ends at -310 + 290 = -20, and the right column's labels begin at 310 - 300 = 10, so
// the two never meet.
void SliderRow(eng::Scene& scene, eng::GameObject& page, SettingsScript& script, Level level,
               const std::string& name, float column, int row, const std::string& text,
               float minValue, float maxValue) {
  RowLabel(scene, page, name, column, row, text);
  auto& track = ui::Picture(scene, page, name + "Slider", kCentre, {column + 110.0f, RowY(row)},
                            {180, 14}, kTrack);
  eng::GameObject& sliderObject = track.gameObject();
  auto& fill = ui::Picture(scene, sliderObject, "Fill", kCentre, {0, 0}, {0, 0}, kButtonBlue);
  // Neither child takes the pointer; a press goes through to the track, where the Slider component
  // sits.
  fill.raycastTarget = false;
  auto& handle = ui::Picture(scene, sliderObject, "Handle", kCentre, {0, 0}, {20, 36}, ui::kInk);
  handle.raycastTarget = false;
  auto& slider = sliderObject.AddComponent<eng::Slider>();
  slider.minValue = minValue;
  slider.maxValue = maxValue;
  slider.fillRect = fill.gameObject().GetComponent<eng::RectTransform>();
  slider.handleRect = handle.gameObject().GetComponent<eng::RectTransform>();
  // Created empty, and the slider is given a range but no value: this function knows the limits of
  // a setting, not its current level. The script receives both widgets for that.
  auto& value = ui::Label(scene, page, name + "Value", kCentre, {column + 250.0f, RowY(row)},
                          {80, 40}, "", 20, eng::TextAnchor::kMiddleLeft);
  // The level's number is the index in both arrays, which keeps a slider and its text paired. A
  // second row for the same level would replace the first one's entries.
  const auto i = static_cast<std::size_t>(level);
  script.sliders[i] = slider;
  script.values[i] = value;
  // Ties this slider to its level by value, so one SetLevel serves all the rows. The Ref guards
  // against a script that has gone before the slider.
  slider.onValueChanged.AddListener([ref = eng::Ref<SettingsScript>(script), level](float v) {
    if (ref)
      ref->SetLevel(level, v);
  });
}

// The button starts 20 units right of the column's centre, in line with the slider tracks of the
// other rows.
void SwitchRow(eng::Scene& scene, eng::GameObject& page, SettingsScript& script, Switch which,
               const std::string& name, float column, int row, const std::string& text) {
  RowLabel(scene, page, name, column, row, text);
  auto& button = ui::CaptionButton(scene, page, name + "Button", kCentre,
                                   {column + 100.0f, RowY(row)}, {160, 46}, "", kRowButton);
  // The caption is made empty, and its Text, a child of the button, goes to the script under the
  // switch's number. The script can then show the state in words.
  script.switches[static_cast<std::size_t>(which)] =
      button.gameObject().GetComponentInChildren<eng::Text>();
  button.onClick.AddListener([ref = eng::Ref<SettingsScript>(script), which] {
    if (ref)
      ref->Flip(which);
  });
}

// Each row is a single call that names its setting, column and row. Row numbers are given by hand:
// the left column uses 0 to 5, the right 0 to 6, and a repeated number would put two rows on top
// of each other.
void BuildGeneralPage(eng::Scene& scene, eng::GameObject& page, SettingsScript& script) {
  // Headings sit 48 above the first row, at 218. Being 36 high they end at 200, just clear of a
  // row button's top edge at 193.
  auto heading = [&](const std::string& name, float column, const std::string& text) {
    auto& label = ui::Label(scene, page, name, kCentre, {column, kFirstRow + 48.0f}, {560, 36},
                            text, 24, eng::TextAnchor::kMiddleCenter);
    label.color = kMuted;
  };
  heading("SoundHeading", kLeftColumn, "Sound and look");
  heading("DisplayHeading", kRightColumn, "Captions, display and touch");

  SliderRow(scene, page, script, Level::kMasterVolume, "MasterVolume", kLeftColumn, 0,
            "Master volume", 0.0f, 1.0f);
  SliderRow(scene, page, script, Level::kMusicVolume, "MusicVolume", kLeftColumn, 1, "Music", 0.0f,
            1.0f);
  SliderRow(scene, page, script, Level::kVoicesVolume, "VoicesVolume", kLeftColumn, 2, "Voices",
            0.0f, 1.0f);
  SliderRow(scene, page, script, Level::kEffectsVolume, "EffectsVolume", kLeftColumn, 3, "Effects",
            0.0f, 1.0f);
  // The limits come from GameSettings, so the slider's range follows the settings' own when that
  // changes.
  SliderRow(scene, page, script, Level::kLookSensitivity, "LookSensitivity", kLeftColumn, 4,
            "Look sensitivity", GameSettings::kMinSensitivity, GameSettings::kMaxSensitivity);
  SwitchRow(scene, page, script, Switch::kInvertLook, "InvertLook", kLeftColumn, 5,
            "Invert look (left/right)");

  SwitchRow(scene, page, script, Switch::kCaptions, "Captions", kRightColumn, 0, "Captions");
  SwitchRow(scene, page, script, Switch::kCaptionSize, "CaptionSize", kRightColumn, 1,
            "Caption size");
  SwitchRow(scene, page, script, Switch::kFullscreen, "Fullscreen", kRightColumn, 2,
            "Fullscreen (F11)");
  SwitchRow(scene, page, script, Switch::kVsync, "Vsync", kRightColumn, 3, "Vsync");
  SwitchRow(scene, page, script, Switch::kReducedFlicker, "ReducedFlicker", kRightColumn, 4,
            "Reduced flicker");
  SliderRow(scene, page, script, Level::kTouchControlsSize, "TouchControlsSize", kRightColumn, 5,
            "On-screen controls size", GameSettings::kMinTouchSize, GameSettings::kMaxTouchSize);
  // Starts at the settings' minimum opacity instead of 0, so the slider has no position below it.
  SliderRow(scene, page, script, Level::kTouchControlsOpacity, "TouchControlsOpacity", kRightColumn,
            6, "On-screen controls opacity", GameSettings::kMinTouchOpacity, 1.0f);
}

// Makes one row for each entry of KeyBindings::Actions(), so a new action gets its row without a
// change here. The page's RebindScript collects the rows and does the rebinding.
void BuildControlsPage(eng::Scene& scene, eng::GameObject& page) {
  auto& rebind = page.AddComponent<RebindScript>();
  const std::vector<std::string>& actions = KeyBindings::Actions();
  // Half the actions, rounded up, so the left column takes the odd one: 13 actions give (13 + 1) /
  // 2 = 7 on the left and 6 on the right. With no actions this is 0, but then the loop and its
  // modulo never run.
  const int perColumn = static_cast<int>((actions.size() + 1) / 2);
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const std::string& action = actions[i];
    // Restarts at the top for the second column: with 7 in a column, action 7 gets 7 % 7 = row 0,
    // on the right.
    const int row = static_cast<int>(i) % perColumn;
    const float column = static_cast<int>(i) < perColumn ? kLeftColumn : kRightColumn;
    ui::Label(scene, page, action + "Label", kCentre, {column - 190.0f, RowY(row)}, {180, 40},
              action, 22, eng::TextAnchor::kMiddleRight);
    auto& button =
        ui::CaptionButton(scene, page, "Rebind " + action, kCentre, {column + 95.0f, RowY(row)},
                          {370, 46}, "", {.colour = kButtonBlue, .fontSize = 17});
    // Keeps the action's name with the caption and the picture of its button, so the script can
    // find and change both from the name.
    rebind.rows.push_back({action, button.gameObject().GetComponentInChildren<eng::Text>(),
                           button.gameObject().GetComponent<eng::Image>()});
    // The name is captured as a copy, so the click does not depend on the list it came from.
    button.onClick.AddListener([ref = eng::Ref<RebindScript>(rebind), action] {
      if (ref)
        ref->Begin(action);
    });
  }
  // The first free row under the left column, which is never the shorter one. With 12 actions it
  // is RowY(6) = -190, which puts the reset button at -194 and the status line at -248; both move
  // down 60 for each further row.
  const float below = RowY(perColumn);
  auto& reset = ui::CaptionButton(scene, page, "ResetControlsButton", kCentre, {0, below - 4.0f},
                                  {320, 50}, "Reset to defaults", kRowButton);
  reset.onClick.AddListener([ref = eng::Ref<RebindScript>(rebind)] {
    if (ref)
      ref->ResetToDefaults();
  });
  auto& status = ui::Label(scene, page, "RebindStatus", kCentre, {0, below - 58.0f}, {1160, 50}, "",
                           20, eng::TextAnchor::kMiddleCenter);
  status.color = {1.0f, 0.85f, 0.55f, 1.0f};
  rebind.status = status;
}

}  // namespace

// The script goes onto the panel before the pages are built, because the rows store their sliders,
// texts and switches in it as they are made. The caller receives the script, through which it can
// open the panel.
SettingsScript& BuildSettingsPanel(eng::Scene& scene, eng::GameObject& canvas) {
  eng::GameObject& panel = ui::FillPicture(scene, canvas, "SettingsScreen", kPanel).gameObject();
  auto& script = panel.AddComponent<SettingsScript>();
  script.panel = panel;

  auto& title = ui::Label(scene, panel, "Title", kCentre, {0, 305}, {1000, 70}, "Settings", 48,
                          eng::TextAnchor::kMiddleCenter);
  title.fontStyle = eng::FontStyle::kBold;
  // One Ref is copied into each of the tab and Back handlers, and each tests it before use.
  const eng::Ref<SettingsScript> ref(script);
  auto& general = ui::CaptionButton(scene, panel, "GeneralTabButton", kCentre, {-170, 255},
                                    {320, 50}, "Sound, look, display", kPageButton);
  general.onClick.AddListener([ref] {
    if (ref)
      ref->ShowGeneral();
  });
  auto& controls = ui::CaptionButton(scene, panel, "ControlsTabButton", kCentre, {170, 255},
                                     {320, 50}, "Controls", kPageButton);
  controls.onClick.AddListener([ref] {
    if (ref)
      ref->ShowControls();
  });

  // The two pages fill the same area of the panel, so just one may be active at a time; the tab
  // buttons ask the script to swap them.
  eng::GameObject& generalPage = ui::FillRect(scene, panel, "GeneralPage");
  BuildGeneralPage(scene, generalPage, script);
  eng::GameObject& controlsPage = ui::FillRect(scene, panel, "ControlsPage");
  BuildControlsPage(scene, controlsPage);
  // Switched off after its rows are built, which leaves the general page as the one seen first.
  controlsPage.SetActive(false);
  script.generalPage = generalPage;
  script.controlsPage = controlsPage;

  auto& back = ui::CaptionButton(scene, panel, "SettingsBackButton", kCentre, {0, -312}, {320, 56},
                                 "Back", kPageButton);
  back.onClick.AddListener([ref] {
    if (ref)
      ref->Back();
  });
  panel.SetActive(false);
  return script;
}

// Uses the same panel as the main menu, with two differences set after it is built: where Back
// leads, and that it shows from the start.
void BuildSettingsScene(eng::Scene& scene) {
  eng::GameObject& canvas = ui::CanvasRoot(scene, "Canvas", 0);
  ui::Backdrop(scene, canvas, kPanel);
  SettingsScript& settings = BuildSettingsPanel(scene, canvas);
  // The main menu leaves this field alone, as Back there just uncovers the menu. Here there is
  // nothing beneath but the backdrop, so Back needs a scene to go to.
  settings.backScene = kMainMenuScene;
  // The panel comes back hidden, and this scene has no button that would open it.
  settings.panel->SetActive(true);
  scene.CreateObject("MenuNavigation").AddComponent<MenuNavigation>();
}

}  // namespace orbel
