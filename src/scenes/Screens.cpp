// The screens around the game: the launch warning, the main menu with its instructions and
// look-sensitivity setting, and the win screen.
#include "scenes/Screens.h"

#include <cstdio>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/AssetLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "scenes/Advertising.h"
#include "scenes/AssetShelf.h"
#include "scenes/Sandbox.h"
#include "scenes/SchoolScenes.h"
#include "scenes/SettingsScreen.h"
#include "scenes/UiKit.h"
#include "screens/BackButtonScript.h"
#include "screens/ExitButtonScript.h"
#include "screens/HowToPlayScript.h"
#include "screens/MenuNavigation.h"
#include "screens/MouseSliderScript.h"
#include "screens/SettingsScript.h"
#include "screens/StartButton.h"
#include "screens/StartScene.h"
#include "screens/WarningScreenScript.h"
#include "screens/YouWonScript.h"

namespace orbel {

namespace {

using ui::kCentre;
constexpr auto kMiddle = eng::TextAnchor::kMiddleCenter;

const glm::vec4 kBackdrop{0.06f, 0.06f, 0.08f, 1.0f};
const glm::vec4 kPanel{0.1f, 0.11f, 0.14f, 1.0f};
const glm::vec4 kWarningRed{0.9f, 0.15f, 0.12f, 1.0f};
const glm::vec4 kMuted{0.7f, 0.7f, 0.68f, 1.0f};
const glm::vec4 kProblemRed{1.0f, 0.55f, 0.45f, 1.0f};
const glm::vec4 kButtonBlue{0.22f, 0.3f, 0.42f, 1.0f};
// Every button MenuButton makes takes its look from this one style, so a change here restyles all
// the main menu's buttons together, the instructions' Back button included.
const ui::ButtonStyle kMenuButton{.colour = kButtonBlue, .fontSize = 30};

/// The menus' buttons are all alike and centred; the caller adds the script that handles the
/// click.
eng::GameObject& MenuButton(eng::Scene& scene, eng::GameObject& parent, const std::string& name,
                            glm::vec2 position, const std::string& caption) {
  // The caller gets the game object, not the button, so it can chain AddComponent straight onto
  // the call. The main menu places these buttons 70 units apart; at 64 high that leaves a gap of
  // 6, so a taller size here needs wider spacing there.
  return ui::CaptionButton(scene, parent, name, kCentre, position, {320, 64}, caption, kMenuButton)
      .gameObject();
}

/// The screen's backdrop: its picture over the dark colour, which shows where the picture is
/// missing.
void PictureBackdrop(eng::Scene& scene, eng::GameObject& canvas, const std::string& picture) {
  // The image itself is plain white, so the picture keeps its own colours. The dark colour goes to
  // the shelf with the sprite request instead; set on the image, it would tint the picture too.
  eng::Image& backdrop = ui::Backdrop(scene, canvas, {1.0f, 1.0f, 1.0f, 1.0f});
  backdrop.sprite = AssetShelf(scene.engine()).Sprite(picture, 1.0f, {0.5f, 0.5f}, kBackdrop);
}

// Always two decimals, so the text keeps its width while the slider moves: 4.0 gives "4.00", four
// characters and the terminator. snprintf never writes past the 16 bytes; a longer number would be
// cut short.
std::string SensitivityText(float value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
  return buffer;
}

// Shows text only, with no button to wire: the two scripts created at the end are the behaviour
// attached to this screen, each on an object of its own outside the canvas.
void BuildLaunch(eng::Scene& scene) {
  eng::GameObject& canvas = ui::CanvasRoot(scene, "Canvas", 0);
  PictureBackdrop(scene, canvas, "screens/launch_backdrop");

  auto& title =
      ui::Label(scene, canvas, "Title", kCentre, {0, 200}, {1000, 100}, "WARNING!", 84, kMiddle);
  title.fontStyle = eng::FontStyle::kBold;
  title.color = kWarningRed;
  ui::Label(scene, canvas, "Message", kCentre, {0, 10}, {1000, 240},
            "This is not an educational game.\n"
            "It is a horror game that only looks like one: it has loud noises, "
            "sudden scares and unsettling pictures.\n"
            "It is not suitable for young children or for anyone easily frightened.",
            30, kMiddle);
  auto& prompt = ui::Label(scene, canvas, "Prompt", kCentre, {0, -190}, {1000, 50},
                           "Tap the screen or press any key to continue", 28, kMiddle);
  prompt.color = kMuted;

  scene.CreateObject("WarningScreen").AddComponent<WarningScreenScript>();
  scene.CreateObject("StartScene").AddComponent<StartScene>();
  // The first scene makes the advert facade; it stays for the whole run.
  EnsureAdvertising(scene);
}

}  // namespace

// Hands back a finished but inactive panel. A caller adds its way back as a child of the returned
// object, so that the button appears and disappears with the instructions.
eng::GameObject& BuildHowToPlay(eng::Scene& scene, eng::GameObject& canvas) {
  eng::GameObject& screen = ui::FillPicture(scene, canvas, "HowToPlayScreen", kPanel).gameObject();

  auto& title =
      ui::Label(scene, screen, "Title", kCentre, {0, 290}, {1000, 70}, "How to Play", 52, kMiddle);
  title.fontStyle = eng::FontStyle::kBold;
  // The text box is 470 high around y 10, so it reaches from 245 down to -225. The menu's Back
  // button, 64 high at -280, begins at -248, which leaves 23 units between them; longer
  // instructions have to fit the box or move that button.
  ui::Label(
      scene, screen, "Instructions", kCentre, {0, 10}, {1080, 470},
      "Seven notebooks are hidden around the school. Walk up to one, look at it and press "
      "Action to pick it up, then answer its three maths problems: type the answer and press "
      "Return (or tap OK).\n\n"
      "Watch out: one wrong answer and the teacher comes after you, and the rest of the "
      "school wakes up. Keep away, listen for doors and use what you find.\n\n"
      "Once you have all seven notebooks, the exits open. Find one and get out!\n\n"
      "Keyboard and mouse: WASD to walk, the mouse to look, Shift to run, E or a click for "
      "Action, F or a right click to use an item, 1 to 3 or the wheel to pick one, Q to look "
      "behind you, Space to jump. Escape pauses; while paused, Backspace quits to the main "
      "menu.\n"
      "Gamepad: left stick to walk, right stick to look, A for Action, X to use an item, the "
      "d-pad to pick one, Y to look behind you, B to jump, left shoulder to run, Start to "
      "pause, Back to quit while paused.\n"
      "Touch screen: the stick on the left to walk, a swipe to look, the buttons for the rest.",
      22, eng::TextAnchor::kUpperLeft);
  // Hidden as the last step, once the title and text are in place. Whoever opens the screen
  // switches this one object, and its children follow.
  screen.SetActive(false);
  return screen;
}

namespace {

/// The look-sensitivity row: a caption, the slider and the value it shows.
void BuildSensitivity(eng::Scene& scene, eng::GameObject& canvas) {
  ui::Label(scene, canvas, "SensitivityLabel", kCentre, {0, -172}, {600, 40}, "Look sensitivity",
            26, kMiddle);

  // The track doubles as the slider: the Slider and MouseSliderScript both go on its object, and
  // the fill and handle are its children.
  auto& track = ui::Picture(scene, canvas, "MouseSlider", kCentre, {0, -212}, {400, 16},
                            {0.25f, 0.25f, 0.28f, 1.0f});
  eng::GameObject& sliderObject = track.gameObject();
  auto& fill = ui::Picture(scene, sliderObject, "Fill", kCentre, {0, 0}, {0, 0}, kButtonBlue);
  // The fill and the handle let the pointer through, so a press on either lands on the track,
  // whose object carries the slider. The handle is 40 high and the track 16.
  fill.raycastTarget = false;
  auto& handle = ui::Picture(scene, sliderObject, "Handle", kCentre, {0, 0}, {22, 40}, ui::kInk);
  handle.raycastTarget = false;

  auto& slider = sliderObject.AddComponent<eng::Slider>();
  // The limits are set before the value, so that the default is placed within 0.1 to 4 and not
  // within whatever range a new slider starts with.
  slider.minValue = 0.1f;
  slider.maxValue = 4.0f;
  slider.fillRect = fill.gameObject().GetComponent<eng::RectTransform>();
  slider.handleRect = handle.gameObject().GetComponent<eng::RectTransform>();
  // Sets the starting value quietly; the label below is then made from slider.value(), so it shows
  // what the slider really holds and not just the constant.
  slider.SetValueWithoutNotify(MouseSliderScript::kDefaultSensitivity);

  auto& value = ui::Label(scene, canvas, "SensitivityValue", kCentre, {250, -212}, {80, 40},
                          SensitivityText(slider.value()), 24, eng::TextAnchor::kMiddleLeft);
  // The listener is stored in the slider and may run after the label is gone. A Ref can be tested
  // for that, where a captured plain reference would dangle.
  eng::Ref<eng::Text> valueRef(value);
  slider.onValueChanged.AddListener([valueRef](float v) {
    if (valueRef)
      valueRef->text = SensitivityText(v);
  });
  sliderObject.AddComponent<MouseSliderScript>();
}

// Built in two passes: first the visible menu, then the panels that cover it. The buttons come
// before the things they act on, so their references are kept and filled in further down.
void BuildMainMenu(eng::Scene& scene) {
  eng::GameObject& canvas = ui::CanvasRoot(scene, "Canvas", 0);
  PictureBackdrop(scene, canvas, "screens/menu_backdrop");

  auto& title =
      ui::Label(scene, canvas, "Title", kCentre, {0, 255}, {1000, 120}, "ORBEL", 104, kMiddle);
  title.fontStyle = eng::FontStyle::kBold;
  // The backdrop's chalk lettering shows the name there; the label keeps it as text.
  title.color = {0.0f, 0.0f, 0.0f, 0.0f};
  auto& subtitle = ui::Label(scene, canvas, "Subtitle", kCentre, {0, 175}, {1000, 40},
                             "Seven notebooks. Three problems each. One teacher.", 28, kMiddle);
  subtitle.color = kMuted;

  // Keeps the script, not the button: its problem label and map check are set once the label
  // exists.
  auto& start =
      MenuButton(scene, canvas, "StartButton", {0, 105}, "Start").AddComponent<StartButton>();
  auto& howTo = MenuButton(scene, canvas, "HowToPlayButton", {0, 35}, "How to Play")
                    .AddComponent<HowToPlayScript>();
  // Unlike its neighbours this button gets no script of its own. Its click is wired by hand below,
  // after the settings panel has been made.
  eng::GameObject& settingsButton =
      MenuButton(scene, canvas, "SettingsButton", {0, -35}, "Settings");
  MenuButton(scene, canvas, "ExitButton", {0, -105}, "Exit").AddComponent<ExitButtonScript>();
  BuildSensitivity(scene, canvas);

  // A bad map keeps the school from loading; the fault shows under the menu instead, in small
  // print so a long one still fits above the screen's bottom edge (it wraps at the width).
  auto& problem = ui::Label(scene, canvas, "MapProblem", kCentre, {0, -292}, {1200, 128}, "", 20,
                            eng::TextAnchor::kUpperCenter);
  problem.color = kProblemRed;
  // Hidden while there is nothing to report. The start script holds the label and so can fill and
  // show it.
  problem.gameObject().SetActive(false);
  start.problemLabel = problem;
  // Runs when the start script calls it, not while the menu is built, so it sees the map as it is
  // at that moment. The asset root is copied into the lambda, which therefore keeps no hold on the
  // scene or the engine.
  start.precheck = [assetsRoot = scene.engine().assets().root()] {
    return CheckSchoolMap(kSchoolScene, assetsRoot);
  };

  // Made last so that, once open, it covers the menu and takes its touches.
  eng::GameObject& instructions = BuildHowToPlay(scene, canvas);
  // Made a child of the instructions, so it is hidden along with them. It is given the same panel
  // as the How to Play script, one to leave it and the other to open it.
  MenuButton(scene, instructions, "BackButton", {0, -280}, "Back")
      .AddComponent<BackButtonScript>()
      .screen = instructions;
  howTo.screen = instructions;
  // Comes after the instructions for the same reason they come after the menu: later siblings lie
  // on top.
  SettingsScript& settings = BuildSettingsPanel(scene, canvas);
  settingsButton.GetComponent<eng::Button>()->onClick.AddListener(
      [ref = eng::Ref<SettingsScript>(settings)] {
        if (ref)
          ref->Open();
      });
  // Arrows, Tab, Return and Escape, or a pad, for a player without a mouse.
  scene.CreateObject("MenuNavigation").AddComponent<MenuNavigation>();
}

// Has no button for the player. YouWonScript, on its own object, is the one behaviour added here,
// so what follows the message is up to it.
void BuildResults(eng::Scene& scene) {
  eng::GameObject& canvas = ui::CanvasRoot(scene, "Canvas", 0);
  PictureBackdrop(scene, canvas, "screens/results_backdrop");

  auto& title =
      ui::Label(scene, canvas, "Title", kCentre, {0, 120}, {1000, 120}, "YOU WON!", 96, kMiddle);
  title.fontStyle = eng::FontStyle::kBold;
  title.color = {0.45f, 0.85f, 0.4f, 1.0f};
  ui::Label(scene, canvas, "Message", kCentre, {0, -20}, {1000, 100},
            "You found all seven notebooks and got out of the school.\nThanks for playing!", 32,
            kMiddle);
  auto& closing = ui::Label(scene, canvas, "Closing", kCentre, {0, -150}, {1000, 40},
                            "The game closes in a moment.", 24, kMiddle);
  closing.color = kMuted;

  scene.CreateObject("YouWon").AddComponent<YouWonScript>();
}

}  // namespace

// Hands over the builder functions; the order of the calls gives the build indices, so Results
// gets 2, School 3 and Settings 4. A line inserted higher up shifts all those after it.
void RegisterScreens(eng::SceneManager& scenes) {
  scenes.Register(kLaunchScene, BuildLaunch);
  scenes.Register(kMainMenuScene, BuildMainMenu);
  scenes.Register(kResultsScene, BuildResults);
  // A builder takes just the scene, so the lambda supplies the map as the second argument. The
  // name must stay kSchoolScene, which the menu's map check also uses.
  scenes.Register(kSchoolScene, [](eng::Scene& scene) { BuildSchoolFromMap(scene, kSchoolMap); });
  scenes.Register(kSettingsScene, BuildSettingsScene);
}

}  // namespace orbel
