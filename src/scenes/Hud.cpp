// A school's screens: the HUD that the game controller drives and the quiz screen.
#include <array>
#include <string>

#include "characters/BullyScript.h"
#include "characters/DetentionTextScript.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameControllerScript.h"
#include "quiz/MathGameScript.h"
#include "scenes/AssetShelf.h"
#include "scenes/SchoolParts.h"
#include "scenes/Screens.h"
#include "scenes/SettingsScreen.h"
#include "scenes/UiKit.h"
#include "screens/ActionHintScript.h"
#include "screens/CaptionsScript.h"
#include "screens/FocusPauseScript.h"
#include "screens/GameSettings.h"
#include "screens/MenuNavigation.h"
#include "screens/NumberPadScript.h"
#include "screens/PauseMenuScript.h"
#include "screens/SettingsScript.h"

namespace orbel::school {

namespace {

using ui::kCentre;
using ui::kInk;
constexpr auto kMiddle = eng::TextAnchor::kMiddleCenter;

constexpr int kSlotSpacing = 80;  // [canvas units] between item slots

/// The teacher's picture on the quiz screen: "talking" while a clip plays, "angry" once.
std::shared_ptr<eng::AnimatorController> FeedController(AssetShelf& shelf) {
  using Controller = eng::AnimatorController;
  auto controller = std::make_shared<Controller>();
  controller->AddParameter("talking", Controller::ParameterType::kBool);
  controller->AddParameter("angry", Controller::ParameterType::kTrigger);
  // Makes a clip of one frame that does not loop, so each state is a still picture. The colour is
  // what the shelf paints when the picture file cannot be used.
  auto still = [&shelf](const char* name, glm::vec4 colour) {
    eng::SpriteClip clip;
    clip.name = name;
    clip.frames.push_back(
        shelf.Sprite(std::string("quiz/orbel_feed_") + name, 1.0f, {0.5f, 0.5f}, colour));
    clip.loop = false;
    return clip;
  };
  controller->AddState("idle", still("idle", {0.8f, 0.8f, 0.75f, 1.0f}));
  controller->AddState("talking", still("talking", {0.9f, 0.85f, 0.7f, 1.0f}));
  controller->AddState("angry", still("angry", {0.8f, 0.2f, 0.15f, 1.0f}));
  // This transition names no starting state, and none of the transitions leads out of "angry".
  // Once the trigger has fired, changes to "talking" no longer alter the face.
  controller->AddTransition(
      {.to = "angry", .conditions = {Controller::Condition::Trigger("angry")}});
  controller->AddTransition({.from = "idle",
                             .to = "talking",
                             .conditions = {Controller::Condition::Bool("talking", true)}});
  controller->AddTransition({.from = "talking",
                             .to = "idle",
                             .conditions = {Controller::Condition::Bool("talking", false)}});
  return controller;
}

/// The pause menu under the "PAUSED" label: Resume, Settings, How to Play, Quit to the main
/// menu and the keys for them; the panels it opens; and the pause on leaving the window.
void BuildPauseMenu(eng::Scene& scene, eng::GameObject& hud, GameControllerScript& gc,
                    eng::GameObject& shade) {
  eng::GameObject& menu = ui::Rect(scene, hud, "PauseMenu", kCentre, {0, -70}, {900, 400});
  const ui::ButtonStyle style{.colour = {0.22f, 0.3f, 0.42f, 0.95f}, .fontSize = 28};
  auto& resume =
      ui::CaptionButton(scene, menu, "ResumeButton", kCentre, {0, 120}, {360, 60}, "Resume", style);
  auto& settingsButton = ui::CaptionButton(scene, menu, "PauseSettingsButton", kCentre, {0, 50},
                                           {360, 60}, "Settings", style);
  auto& howTo = ui::CaptionButton(scene, menu, "PauseHowToPlayButton", kCentre, {0, -20}, {360, 60},
                                  "How to Play", style);
  auto& quit = ui::CaptionButton(scene, menu, "QuitToMenuButton", kCentre, {0, -90}, {360, 60},
                                 "Quit to the main menu", style);
  auto& keys = ui::Label(scene, menu, "PauseKeys", kCentre, {0, -160}, {900, 40}, "", 22, kMiddle);
  keys.color = {0.85f, 0.85f, 0.8f, 1.0f};
  menu.SetActive(false);

  // The script sits on the HUD and not on the menu, so switching the menu off does not switch off
  // the object that has to bring it back.
  auto& script = hud.AddComponent<PauseMenuScript>();
  script.gc = gc;
  script.menu = menu;
  script.shade = shade;
  script.keysLabel = keys;
  // Made after the menu, so that once open they cover it and take its touches.
  eng::GameObject& instructions = BuildHowToPlay(scene, hud);
  script.howToPlay = instructions;
  auto& back = ui::CaptionButton(scene, instructions, "PauseBackButton", kCentre, {0, -280},
                                 {320, 60}, "Back", style);
  // The listeners in these screens hold an eng::Ref by value and test it before use. They outlive
  // this function, so capturing a local Ref by reference would dangle, and the test turns a press
  // after the target is gone into nothing.
  back.onClick.AddListener([panel = eng::Ref<eng::GameObject>(instructions)] {
    if (panel)
      panel->SetActive(false);
  });
  SettingsScript& settings = BuildSettingsPanel(scene, hud);
  // The menu script gets only the panel object; opening goes through SettingsScript::Open, which
  // the Settings button calls directly.
  script.settings = settings.panel;
  const eng::Ref<PauseMenuScript> menuRef(script);
  resume.onClick.AddListener([menuRef] {
    if (menuRef)
      menuRef->Resume();
  });
  settingsButton.onClick.AddListener([ref = eng::Ref<SettingsScript>(settings)] {
    if (ref)
      ref->Open();
  });
  howTo.onClick.AddListener([menuRef] {
    if (menuRef)
      menuRef->ShowHowToPlay();
  });
  quit.onClick.AddListener([menuRef] {
    if (menuRef)
      menuRef->QuitToMenu();
  });
  hud.AddComponent<FocusPauseScript>().gc = gc;
  hud.AddComponent<MenuNavigation>().gc = gc;
}

}  // namespace

// Builds the HUD and stores most of its parts in `gc`; the stamina slider and the jump rope screen
// go back through the two reference parameters for the caller to pass on. Later siblings draw over
// earlier ones, so the order of creation here is also the order of layers. `gc.itemTextures` must
// be filled before the call, since the slots take their first picture from it.
eng::GameObject& BuildHud(eng::Scene& scene, AssetShelf& shelf, GameControllerScript& gc,
                          eng::Ref<eng::Slider>& staminaBar,
                          eng::Ref<eng::GameObject>& jumpRopeScreen) {
  eng::GameObject& hud = ui::CanvasRoot(scene, "HUD", 0);
  const glm::vec2 topLeft{0, 1}, bottom{0.5f, 0}, bottomLeft{0, 0}, bottomRight{1, 0};

  // Shown while something holds the screen; made first so the rest draws on top.
  auto& red = ui::Picture(scene, hud, "Red", kCentre, {0, 0}, {4000, 4000}, {1, 0, 0, 0.15f});
  // The tint is far larger than the canvas so that it covers the screen at any usual shape; left
  // as a touch target it could take presses meant for other controls.
  red.raycastTarget = false;
  red.gameObject().SetActive(false);
  gc.red = red.gameObject();

  gc.notebookCount =
      ui::Label(scene, hud, "NotebookCount", topLeft, {24, -20}, {240, 48}, "0/7", 36);

  // The item bar: the highlight sits under the slot images at the selected slot's offset.
  eng::GameObject& bar = ui::Rect(scene, hud, "ItemBar", bottom, {0, 24}, {3 * kSlotSpacing, 80});
  // Gives -80, 0 and 80, the slot centres measured from the middle of the 240-wide bar. The
  // highlight and the slots both read this array, so they stay lined up if the spacing changes.
  gc.itemSelectOffset = {-kSlotSpacing, 0, kSlotSpacing};
  // At 76 units behind a 64-unit slot, the highlight shows as a rim 6 units wide on each side.
  auto& select = ui::Picture(scene, bar, "ItemSelect", kCentre, {gc.itemSelectOffset[0], 0},
                             {76, 76}, {1.0f, 0.85f, 0.2f, 1.0f});
  select.raycastTarget = false;
  gc.itemSelect = select.gameObject().GetComponent<eng::RectTransform>();
  for (int i = 0; i < 3; ++i) {
    auto& slot = ui::Rect(scene, bar, "ItemSlot" + std::to_string(i), kCentre,
                          {gc.itemSelectOffset[static_cast<std::size_t>(i)], 0}, {64, 64})
                     .AddComponent<eng::RawImage>();
    // Each slot starts with texture 0, matching the "Nothing" caption of the item text below.
    slot.texture = gc.itemTextures[0];
    slot.raycastTarget = false;
    gc.itemSlot[static_cast<std::size_t>(i)] = slot;
  }
  gc.itemText =
      ui::Label(scene, hud, "ItemText", bottom, {0, 110}, {600, 32}, "Nothing", 22, kMiddle);
  // The on-screen controls that feed "Use" and the other virtual buttons are added with the
  // touch controls; the button here is what the controller shows and hides.
  auto& use = ui::CaptionButton(scene, hud, "BtnUse", bottomRight, {-40, 40}, {140, 80}, "USE");
  use.gameObject().SetActive(false);
  gc.btnUse = use.gameObject();

  auto& reticle = ui::Picture(scene, hud, "Reticle", kCentre, {0, 0}, {8, 8}, kInk);
  reticle.raycastTarget = false;
  reticle.gameObject().SetActive(false);
  gc.reticle = reticle.gameObject();

  auto& warning = ui::Label(scene, hud, "Warning", kCentre, {0, -120}, {700, 40}, "YOU NEED REST!",
                            28, kMiddle);
  warning.color = {1.0f, 0.4f, 0.3f, 1.0f};
  warning.gameObject().SetActive(false);
  gc.warning = warning.gameObject();

  auto& barBack = ui::Picture(scene, hud, "StaminaBar", bottomLeft, {24, 24}, {240, 24},
                              {0.1f, 0.1f, 0.1f, 0.7f});
  // The size of zero is only a placeholder: StretchToParent below fits the fill to the bar, and
  // the slider then drives it as its fillRect.
  auto& fill = ui::Picture(scene, barBack.gameObject(), "Fill", {0, 0}, {0, 0}, {0, 0},
                           {0.3f, 0.85f, 0.35f, 1.0f});
  fill.raycastTarget = false;
  fill.gameObject().GetComponent<eng::RectTransform>()->StretchToParent();
  auto& slider = barBack.gameObject().AddComponent<eng::Slider>();
  slider.minValue = 0.0f;
  slider.maxValue = 100.0f;
  // The bar only displays stamina; the player must not be able to drag it.
  slider.interactable = false;
  slider.fillRect = fill.gameObject().GetComponent<eng::RectTransform>();
  // Starts full. The range is set first so that 100 lies within it, and change listeners are not
  // called for this first value.
  slider.SetValueWithoutNotify(100.0f);
  staminaBar = slider;

  auto& jumpRope = ui::Picture(scene, hud, "JumpRopeScreen", kCentre, {0, 0}, {900, 500},
                               {1.0f, 1.0f, 1.0f, 0.92f});
  jumpRope.sprite =
      shelf.Sprite("jumprope/jumprope_backdrop", 1.0f, {0.5f, 0.5f}, {0.1f, 0.1f, 0.15f, 1.0f});
  // No reference to the screen's text, count or rope is kept here, so code that needs them has to
  // look them up by name under the jump rope screen; renaming them would break such a lookup.
  ui::Label(scene, jumpRope.gameObject(), "Text", kCentre, {0, 160}, {800, 60}, "JUMP!", 40,
            kMiddle);
  ui::Label(scene, jumpRope.gameObject(), "JumpCount", kCentre, {0, 90}, {300, 60}, "0/5", 40,
            kMiddle);
  ui::Picture(scene, jumpRope.gameObject(), "Rope", kCentre, {0, -120}, {700, 200},
              {1.0f, 1.0f, 1.0f, 1.0f})
      .raycastTarget = false;
  jumpRope.gameObject().SetActive(false);
  jumpRopeScreen = jumpRope.gameObject();

  // The pause darkens the school behind its menu, so the menu reads over any picture.
  auto& shade = ui::FillPicture(scene, hud, "PauseShade", {0.0f, 0.0f, 0.0f, 0.6f});
  // The shade is made after the HUD's earlier parts, which it darkens, and before the label and
  // the menu, which stay bright on top of it.
  shade.raycastTarget = false;
  shade.gameObject().SetActive(false);
  auto& pause =
      ui::Label(scene, hud, "PauseText", kCentre, {0, 120}, {600, 80}, "PAUSED", 56, kMiddle);
  pause.gameObject().SetActive(false);
  // The controller gets just the label; the shade is handed to PauseMenuScript through
  // BuildPauseMenu.
  gc.pauseText = pause.gameObject();
  BuildPauseMenu(scene, hud, gc, shade.gameObject());

  // What "Action" would take, under the aim point.
  auto& hint = ui::Label(scene, hud, "ActionHint", kCentre, {0, -70}, {900, 40}, "", 24, kMiddle);
  hint.color = {0.95f, 0.92f, 0.75f, 1.0f};
  auto& hinting = hud.AddComponent<ActionHintScript>();
  hinting.gc = gc;
  hinting.label = hint;

  // The game-over panel: the continue button offers a rewarded video; the counter counts down.
  auto& panel = ui::Picture(scene, hud, "GameOverPanel", kCentre, {0, 0}, {4000, 4000},
                            {0.0f, 0.0f, 0.0f, 0.6f});
  // Hidden until the game is over. Unlike the red tint and the pause shade, this picture does not
  // have its raycastTarget switched off.
  panel.gameObject().SetActive(false);
  gc.gameOverPanel = panel.gameObject();
  auto& cont = ui::CaptionButton(scene, panel.gameObject(), "BtnContinue", kCentre, {0, -80},
                                 {280, 80}, "CONTINUE");
  cont.onClick.AddListener([controller = eng::Ref<GameControllerScript>(gc)] {
    if (controller)
      controller->Continue();
  });
  gc.btnContinue = cont.gameObject();
  gc.lblCounter = ui::Label(scene, panel.gameObject(), "Counter", kCentre, {0, 60}, {200, 90}, "3",
                            72, kMiddle);
  return hud;
}

// Makes the caption line on a canvas of its own. Call it after BuildHud for the same scene: it
// looks up the pause menu that BuildHud adds, and without one `coveredBy` stays unset.
void BuildCaptions(eng::Scene& scene) {
  // Above the quiz screen, which covers the HUD: its lines are captioned too.
  eng::GameObject& canvas = ui::CanvasRoot(scene, "Captions", 50);
  auto& text = ui::Label(scene, canvas, "CaptionText", {0.5f, 0.0f}, {0, 170}, {1100, 110}, "", 22,
                         eng::TextAnchor::kLowerCenter);
  text.color = {0.98f, 0.96f, 0.86f, 1.0f};
  auto& captions = canvas.AddComponent<CaptionsScript>();
  captions.label = text;
  // The stored settings are read once, while the scene is being built, to give the captions their
  // starting visibility and size.
  const GameSettings settings = GameSettings::Load(scene.engine().prefs());
  captions.show = settings.captions;
  captions.fontSize = GameSettings::CaptionFontSize(settings.captionSize);
  if (const auto* pauseMenu = scene.FindComponent<PauseMenuScript>(true))
    captions.coveredBy = pauseMenu->shade;
}

// Adds an empty label to the HUD with a script on the same object that watches the office door;
// the door's Ref is all the script is given here.
void DetentionText(eng::Scene& scene, eng::GameObject& hud, eng::Ref<DoorScript> officeDoor) {
  auto& text =
      ui::Label(scene, hud, "DetentionText", kCentre, {0, 200}, {900, 60}, "", 32, kMiddle);
  text.color = {0.95f, 0.3f, 0.25f, 1.0f};
  text.gameObject().AddComponent<DetentionTextScript>().door = officeDoor;
}

// Makes the button that calls the bully's Pass. It is returned inactive and is not stored in
// `bully`, so the caller has to hand it to whatever shows it.
eng::GameObject& BuildPassButton(eng::Scene& scene, eng::GameObject& hud, BullyScript& bully) {
  auto& pass =
      ui::CaptionButton(scene, hud, "BtnPass", kCentre, {0, -200}, {320, 80}, "WATCH TO PASS");
  pass.onClick.AddListener([target = eng::Ref<BullyScript>(bully)] {
    if (target)
      target->Pass();
  });
  pass.gameObject().SetActive(false);
  return pass.gameObject();
}

// Builds the quiz on its own canvas, at order 10 above the HUD's 0 and below the captions' 50, and
// fills the fields of MathGameScript with its labels, answer field, marks, animator and sounds.
// The root stays inactive on return; the caller gets the script to connect to the rest of the
// school.
MathGameScript& BuildQuizScreen(eng::Scene& scene, AssetShelf& shelf) {
  eng::GameObject& root = ui::CanvasRoot(scene, "MathGame", 10);
  // Inactive until a notebook opens it; the quiz's voice plays on this source.
  root.SetActive(false);
  root.AddComponent<eng::AudioSource>();
  auto& quiz = root.AddComponent<MathGameScript>();
  // Points back at the object the script itself is on, which gives the quiz a handle on its whole
  // screen.
  quiz.mathGame = root;

  auto& back = ui::Picture(scene, root, "Background", kCentre, {0, 0}, {4000, 4000},
                           {0.12f, 0.14f, 0.2f, 0.96f});
  back.raycastTarget = false;

  const glm::vec2 top{0.5f, 1.0f};
  // The three question lines stack without overlapping: the first runs from 60 to 260 units below
  // the top, the second starts at 270 and the third at 340. The shift of 120 to the right leaves
  // room for the teacher's picture on the left.
  quiz.questionText = ui::Label(scene, root, "QuestionText", top, {120, -60}, {760, 200}, "", 40);
  quiz.questionText2 = ui::Label(scene, root, "QuestionText2", top, {120, -270}, {760, 60}, "", 40);
  quiz.questionText3 = ui::Label(scene, root, "QuestionText3", top, {120, -340}, {760, 60}, "", 40);

  auto& field = ui::Picture(scene, root, "PlayerAnswer", kCentre, {60, -160}, {360, 70},
                            {0.95f, 0.95f, 0.9f, 1.0f});
  auto& input = field.gameObject().AddComponent<eng::InputField>();
  auto& typed = ui::Label(scene, field.gameObject(), "Text", kCentre, {0, 0}, {340, 60}, "", 40,
                          eng::TextAnchor::kMiddleLeft);
  typed.color = {0.1f, 0.1f, 0.1f, 1.0f};
  input.textComponent = typed;
  auto& hint = ui::Label(scene, field.gameObject(), "Placeholder", kCentre, {0, 0}, {340, 60},
                         "Type the answer", 28, eng::TextAnchor::kMiddleLeft);
  hint.color = {0.5f, 0.5f, 0.5f, 1.0f};
  input.placeholder = hint;
  quiz.playerAnswer = input;

  // Enter in the field and the button both answer; the quiz takes one answer per press.
  const eng::Ref<MathGameScript> quizRef(quiz);
  // The submitted text is ignored; Check takes no argument, and the quiz has the field itself as
  // `playerAnswer`.
  input.onSubmit.AddListener([quizRef](const std::string&) {
    if (quizRef)
      quizRef->Check();
  });
  auto& submit =
      ui::CaptionButton(scene, root, "SubmitButton", kCentre, {320, -160}, {140, 70}, "OK");
  submit.onClick.AddListener([quizRef] {
    if (quizRef)
      quizRef->Check();
  });

  // A number pad for touch screens, right of the answer; OK is the quiz's own button.
  eng::GameObject& pad = ui::Rect(scene, root, "NumberPad", {1.0f, 0.5f}, {-125, -60}, {220, 295});
  // Placed on the root and not on the pad, so the script's own object is not the one that gets
  // hidden with the pad.
  auto& keys = root.AddComponent<NumberPadScript>();
  keys.field = input;
  keys.pad = pad;
  const eng::Ref<NumberPadScript> keysRef(keys);
  // A label is the key's caption and also its command: the listener below compares it with "-" and
  // "DEL" and types anything else. Changing either of those two here means changing the comparison
  // too.
  const char* const labels[12] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "-", "0", "DEL"};
  for (int i = 0; i < 12; ++i) {
    const std::string label = labels[i];
    // Column is i % 3 and row is i / 3, counted from the top. "0" has index 10, so column 1 and
    // row 3, which puts it at (0, -112.5). Keys of 70 at steps of 75 leave gaps of 5 and exactly
    // fill the pad: 3 * 75 - 5 = 220 wide and 4 * 75 - 5 = 295 high.
    const glm::vec2 at{-75.0f + 75.0f * static_cast<float>(i % 3),
                       112.5f - 75.0f * static_cast<float>(i / 3)};
    auto& key =
        ui::CaptionButton(scene, pad, "Key " + label, kCentre, at, {70, 70}, label,
                          ui::ButtonStyle{.colour = {0.22f, 0.3f, 0.42f, 0.95f}, .fontSize = 30});
    // The label is captured by copy because the loop's string is gone by the time a key is
    // pressed.
    key.onClick.AddListener([keysRef, label] {
      if (!keysRef)
        return;
      if (label == "-")
        keysRef->ToggleMinus();
      else if (label == "DEL")
        keysRef->Delete();
      else
        keysRef->Type(label);
    });
  }
  pad.SetActive(false);

  quiz.correct = shelf.Picture("quiz/correct", {0.2f, 0.8f, 0.3f, 1.0f});
  quiz.incorrect = shelf.Picture("quiz/incorrect", {0.85f, 0.15f, 0.15f, 1.0f});
  for (int i = 0; i < 3; ++i) {
    // The marks sit at x = -120, 0 and 120 along the bottom edge. They get no texture here; the
    // quiz has the two pictures above to put in them.
    auto& mark = ui::Rect(scene, root, "Result" + std::to_string(i), {0.5f, 0.0f},
                          {-120.0f + 120.0f * static_cast<float>(i), 60}, {80, 80})
                     .AddComponent<eng::RawImage>();
    mark.raycastTarget = false;
    quiz.results[static_cast<std::size_t>(i)] = mark;
  }

  auto& feed = ui::Picture(scene, root, "OrbelFeed", {0.0f, 0.5f}, {60, 80}, {300, 300},
                           {1.0f, 1.0f, 1.0f, 1.0f});
  feed.raycastTarget = false;
  auto& animator = feed.gameObject().AddComponent<eng::Animator>();
  animator.controller = FeedController(shelf);
  // The picture talks and frowns while the game's time is frozen.
  animator.updateMode = eng::Animator::UpdateMode::kUnscaledTime;
  // The quiz gets both the animator, to set "talking" and "angry", and the picture's transform.
  quiz.orbelFeed = animator;
  quiz.orbelFeedTransform = feed.transform();

  // The voice.
  quiz.orbel_plus = shelf.Sound("quiz/orbel_plus", 0.3f);
  quiz.orbel_minus = shelf.Sound("quiz/orbel_minus", 0.3f);
  quiz.orbel_times = shelf.Sound("quiz/orbel_times", 0.3f);
  quiz.orbel_divided = shelf.Sound("quiz/orbel_divided", 0.4f);
  quiz.orbel_equals = shelf.Sound("quiz/orbel_equals", 0.3f);
  quiz.orbel_howto = shelf.Sound("quiz/orbel_howto", 1.5f);
  quiz.orbel_intro = shelf.Sound("quiz/orbel_intro", 1.0f);
  // The exception among these names: AssetShelf::CategoryOf lists it as not speech, so it follows
  // the effects volume.
  quiz.orbel_screech = shelf.Sound("quiz/orbel_screech", 0.5f);
  // The array index is the number spoken, so element 7 loads "quiz/orbel_number_7". These loops
  // follow the arrays' sizes, and a larger array asks the shelf for more files.
  for (std::size_t i = 0; i < quiz.orbel_numbers.size(); ++i)
    quiz.orbel_numbers[i] = shelf.Sound("quiz/orbel_number_" + std::to_string(i), 0.3f);
  for (std::size_t i = 0; i < quiz.orbel_praises.size(); ++i)
    quiz.orbel_praises[i] = shelf.Sound("quiz/orbel_praise_" + std::to_string(i), 0.6f);
  // The problem files count from 1, unlike the numbers and praises: element 0 loads
  // "quiz/orbel_problem_1".
  for (std::size_t i = 0; i < quiz.orbel_problems.size(); ++i)
    quiz.orbel_problems[i] = shelf.Sound("quiz/orbel_problem_" + std::to_string(i + 1), 0.6f);
  return quiz;
}

}  // namespace orbel::school
