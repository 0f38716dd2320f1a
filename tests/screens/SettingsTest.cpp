// The settings: kept in the preferences store, put in force at once, and in force again after a
// restart; the controls page's rebinding written to the bindings file.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Prefs.h"
#include "engine/core/Storage.h"
#include "engine/platform/KeyCode.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/GameControllerScript.h"
#include "input/DesktopInput.h"
#include "input/KeyBindings.h"
#include "input/TouchControlsLook.h"
#include "player/PlayerScript.h"
#include "screens/CaptionsScript.h"
#include "screens/GameSettings.h"
#include "screens/MenuNavigation.h"
#include "screens/RebindScript.h"
#include "screens/SettingsScript.h"

namespace orbel::test {
namespace {

using eng::KeyCode;
using Level = SettingsScript::Level;
using Switch = SettingsScript::Switch;

TEST(GameSettingsTest, ReadsDefaultsForMissingWrongAndOutOfRangeValues) {
  eng::test::TempDir dir;
  // The folder is new and empty, so the first `Load` finds no stored value at all and has to fill
  // in every field by itself.
  eng::Storage storage(dir.path().string());
  eng::Prefs prefs(storage);
  const GameSettings defaults = GameSettings::Load(prefs);
  EXPECT_FLOAT_EQ(defaults.masterVolume, 1.0f);
  EXPECT_TRUE(defaults.captions);
  EXPECT_TRUE(defaults.vsync);
  EXPECT_FALSE(defaults.reducedFlicker);

  prefs.SetFloat(GameSettings::kMasterVolume, 7.0f);          // above the range
  prefs.SetFloat(GameSettings::kMusicVolume, -1.0f);          // below it
  prefs.SetString(GameSettings::kVoicesVolume, "loud");       // not a number
  prefs.SetInt(GameSettings::kCaptionSize, 9);                // no such size
  prefs.SetFloat(GameSettings::kLookSensitivity, 0.0f);       // would never turn
  prefs.SetFloat(GameSettings::kTouchControlsOpacity, 0.0f);  // would hide the controls
  const GameSettings read = GameSettings::Load(prefs);
  // A number outside its range goes to the nearest end: 7 becomes 1, -1 becomes 0, and size 9
  // becomes the largest size. A value of the wrong type has no nearest end, so "loud" gives the
  // default.
  EXPECT_FLOAT_EQ(read.masterVolume, 1.0f);
  EXPECT_FLOAT_EQ(read.musicVolume, 0.0f);
  EXPECT_FLOAT_EQ(read.voicesVolume, defaults.voicesVolume);
  EXPECT_EQ(read.captionSize, GameSettings::CaptionSize::kLarge);
  // These two ranges end above zero, so a stored 0 comes up to the minimum.
  EXPECT_FLOAT_EQ(read.lookSensitivity, GameSettings::kMinSensitivity);
  EXPECT_FLOAT_EQ(read.touchControlsOpacity, GameSettings::kMinTouchOpacity);
}

/// The sandbox school, paused, with its settings panel open.
class PausedSettings : public ::testing::Test {
 protected:
  // The order matters: the settings button is part of the pause menu, so the game is paused and
  // given a frame before the tap. A fatal failure in `SetUp` skips the test's body, which is why
  // the tests use `gc` and `settings` without checking them again.
  void SetUp() override {
    world.Open("Sandbox");
    gc = world.engine.FindComponent<GameControllerScript>();
    ASSERT_NE(gc, nullptr);
    gc->PauseGame();
    world.Frames(1);
    settings = world.engine.FindComponent<SettingsScript>(true);
    ASSERT_NE(settings, nullptr);
    world.Tap("PauseSettingsButton");
    ASSERT_TRUE(settings->panel->activeInHierarchy()) << "Settings opens from the pause menu";
  }

  ScreensWorld world;
  // This and `settings` point into the scene that `world` has open and hold only while that scene
  // is loaded.
  GameControllerScript* gc = nullptr;
  SettingsScript* settings = nullptr;
};

TEST_F(PausedSettings, TheOnScreenControlsGrowFromTheirCornersAndFade) {
  // Hidden under the open panel, so found under their root.
  const auto* look = world.engine.FindComponent<TouchControlsLook>(true);
  ASSERT_NE(look, nullptr);
  // The return type has to be spelled out: without it the lambda would return the object by value
  // instead of a reference to it.
  auto control = [look](const std::string& name) -> eng::GameObject& {
    return look->transform().Find(name)->gameObject();
  };
  auto rectOf = [&control](const std::string& name) {
    return control(name).GetComponent<eng::RectTransform>()->worldRect();
  };
  auto alphaOf = [&control](const std::string& name) {
    return control(name).GetComponent<eng::Image>()->color.a;
  };
  // Measured before any change, as the checks below compare against the layout's own sizes and
  // alpha.
  const eng::Rect action = rectOf("Btn Action");
  const eng::Rect run = rectOf("Btn Run");
  const float alpha = alphaOf("Btn Action");
  settings->SetLevel(Level::kTouchControlsSize, 1.5f);
  settings->SetLevel(Level::kTouchControlsOpacity, 0.5f);
  const eng::Rect bigAction = rectOf("Btn Action");
  EXPECT_NEAR(bigAction.width, 1.5f * action.width, 0.5f);
  EXPECT_NEAR(bigAction.height, 1.5f * action.height, 0.5f);
  const eng::Rect bigRun = rectOf("Btn Run");
  // Run lies to the left of Action, so its right edge may at most touch Action's left edge once
  // both have grown.
  EXPECT_LE(bigRun.max().x, bigAction.x) << "grown buttons keep apart";
  // Growing around its own centre would leave the centre where it was; growing from the corner
  // pushes it to the left.
  EXPECT_LT(rectOf("Btn Run").center().x, run.center().x) << "moved out from the corner";
  // The opacity multiplies the alpha the layout gave the button and does not replace it.
  EXPECT_FLOAT_EQ(alphaOf("Btn Action"), 0.5f * alpha);
  // Set again, the controls start from their own layout, not from the last change.
  settings->SetLevel(Level::kTouchControlsSize, 1.0f);
  settings->SetLevel(Level::kTouchControlsOpacity, 1.0f);
  // If changes built on each other, a size of 1.0 after 1.5 would leave the button at 1.5 times
  // its width, and the alpha would stay halved.
  EXPECT_NEAR(rectOf("Btn Action").width, action.width, 0.5f);
  EXPECT_FLOAT_EQ(alphaOf("Btn Action"), alpha);
}

TEST_F(PausedSettings, EveryChangeIsInForceAtOnceAndStored) {
  // Each tap moves a switch on by one step from its default, so captions, on by default, end up
  // off, while inverted look, reduced flicker and full screen end up on.
  world.Tap("CaptionsButton");
  world.Tap("CaptionSizeButton");  // medium to large
  world.Tap("InvertLookButton");
  world.Tap("ReducedFlickerButton");
  world.Tap("FullscreenButton");
  settings->SetLevel(Level::kMusicVolume, 0.25f);
  settings->SetLevel(Level::kMasterVolume, 0.5f);
  settings->SetLevel(Level::kLookSensitivity, 2.5f);
  settings->SetLevel(Level::kTouchControlsSize, 1.5f);
  settings->SetLevel(Level::kTouchControlsOpacity, 0.5f);

  // No frame runs after the `SetLevel` calls, so each level must take effect within the call
  // itself. The lookups pass true because the game's objects may be hidden behind the open panel.
  const auto* captions = world.engine.FindComponent<CaptionsScript>(true);
  EXPECT_FALSE(captions->show);
  EXPECT_EQ(captions->fontSize, GameSettings::CaptionFontSize(GameSettings::CaptionSize::kLarge));
  const auto* player = world.engine.FindComponent<PlayerScript>(true);
  EXPECT_TRUE(player->invertLook);
  EXPECT_FLOAT_EQ(player->mouseSensitivity, 2.5f);
  EXPECT_FLOAT_EQ(world.engine.render().settings().flickerAmount, 0.0f);
  EXPECT_TRUE(world.engine.devices().screen().fullScreen);
  EXPECT_FLOAT_EQ(world.engine.audio().categoryVolume(eng::SoundCategory::kMusic), 0.25f);
  EXPECT_FLOAT_EQ(world.engine.audio().masterVolume(), 0.5f);
  const auto* look = world.engine.FindComponent<TouchControlsLook>(true);
  EXPECT_FLOAT_EQ(look->size, 1.5f);
  // Levels are stored as fractions and shown as whole percents: 0.25 reads "25 %".
  EXPECT_EQ(world.TextOf("MusicVolumeValue"), "25 %");
  EXPECT_EQ(world.TextOf("CaptionsButton"), "");  // the caption is the button's child
  // The labels are held in the order of the `Switch` values, and a scoped enum needs the cast to
  // serve as an index.
  EXPECT_EQ(settings->switches[static_cast<std::size_t>(Switch::kCaptions)]->text, "Off");

  // The store has it all, on disk already.
  eng::Storage storage(world.dataDir().string());
  // A second store over the same folder sees only what has reached the file; the world's own
  // `prefs()` could also answer from memory.
  eng::Prefs stored(storage);
  const GameSettings read = GameSettings::Load(stored);
  EXPECT_FALSE(read.captions);
  EXPECT_EQ(read.captionSize, GameSettings::CaptionSize::kLarge);
  EXPECT_TRUE(read.invertLook);
  EXPECT_TRUE(read.reducedFlicker);
  EXPECT_TRUE(read.fullscreen);
  EXPECT_FLOAT_EQ(read.musicVolume, 0.25f);
  EXPECT_FLOAT_EQ(read.lookSensitivity, 2.5f);
}

TEST_F(PausedSettings, TheGameGoingOnClosesThePanel) {
  gc->UnpauseGame();
  world.Frames(1);
  // `activeSelf` is the stricter check: a closed pause menu hides whatever lies under it, so
  // `activeInHierarchy` could be false for a panel that was left open and would be back at the
  // next pause.
  EXPECT_FALSE(settings->panel->activeSelf());
}

TEST(SettingsRestartTest, AStoredSettingIsInForceInTheNextRunsSchool) {
  // Outlives the first world, whose own data folder is removed at the end of the block below.
  eng::test::TempDir keep;
  {
    ScreensWorld first;
    // In this scene the panel is open from the start, so no pause menu is needed to reach it.
    first.Open("Settings");
    auto* settings = first.engine.FindComponent<SettingsScript>();
    ASSERT_NE(settings, nullptr) << "the Settings scene";
    settings->Flip(Switch::kReducedFlicker);
    settings->Flip(Switch::kCaptionSize);  // medium to large
    settings->SetLevel(Level::kTouchControlsOpacity, 0.4f);
    settings->SetLevel(Level::kEffectsVolume, 0.3f);
    // Copied while the first engine is still running, so the file must already hold the changes
    // without a shutdown to write them.
    std::filesystem::copy(first.dataDir() / eng::Prefs::kFileName, keep.path());
  }
  eng::EngineConfig config;
  config.dataDir = keep.path().string();
  // Built by hand because a `ScreensWorld` makes a new data folder for itself and could not start
  // from the kept file. The scenes are registered in the same order as there.
  eng::Engine next(config);
  RegisterScreens(next.scenes());
  RegisterSandbox(next.scenes());
  // Only the sound is applied here, so the flicker, caption size and opacity checked below have to
  // come from loading the school.
  GameSettings::Load(next.prefs()).ApplySound(next);  // as the program does at start
  ASSERT_TRUE(next.LoadSceneNow("Sandbox"));
  // Runs the scene's `Start` calls, as `ScreensWorld::Open` would.
  next.RunFrame(ScreensWorld::kDt);
  EXPECT_FLOAT_EQ(next.render().settings().flickerAmount, 0.0f);
  EXPECT_EQ(next.FindComponent<CaptionsScript>(true)->fontSize,
            GameSettings::CaptionFontSize(GameSettings::CaptionSize::kLarge));
  EXPECT_FLOAT_EQ(next.FindComponent<TouchControlsLook>(true)->opacity, 0.4f);
  EXPECT_FLOAT_EQ(next.audio().categoryVolume(eng::SoundCategory::kEffects), 0.3f);
}

TEST(SettingsSceneTest, BackGoesToTheMainMenuAndTheMenuOpensThePanel) {
  ScreensWorld world;
  world.Open("Settings");
  world.Tap("SettingsBackButton");
  // In the "Settings" scene Back loads another scene, which needs a frame beyond those of the tap.
  world.Frames(1);
  EXPECT_EQ(world.sceneName(), "MainMenu");
  world.Tap("SettingsButton");
  auto* settings = world.engine.FindComponent<SettingsScript>();
  ASSERT_NE(settings, nullptr);
  // The menu's own slider follows a sensitivity set on the panel.
  settings->SetLevel(Level::kLookSensitivity, 3.0f);
  world.Tap("SettingsBackButton");
  // Opened over the menu, Back only hides the panel and the scene stays. The menu's slider was
  // there before the change, so it must have followed the new value and not just read it at a
  // scene load.
  EXPECT_FALSE(settings->panel->activeSelf());
  EXPECT_EQ(world.sceneName(), "MainMenu");
  EXPECT_FLOAT_EQ(world.Object("MouseSlider").GetComponent<eng::Slider>()->value(), 3.0f);
  EXPECT_FLOAT_EQ(world.engine.prefs().GetFloat(GameSettings::kLookSensitivity), 3.0f);
}

/// The controls page of the "Settings" scene.
class Rebinding : public ::testing::Test {
 protected:
  // The controls tab is opened first because the tests tap the "Rebind ..." buttons of its page.
  void SetUp() override {
    world.Open("Settings");
    world.Tap("ControlsTabButton");
    rebind = world.engine.FindComponent<RebindScript>();
    ASSERT_NE(rebind, nullptr);
  }
  // The release gets its own frame, so that the next key starts from a state with nothing held.
  void Key(KeyCode key) {
    world.source().PressKey(key);
    world.Frames(1);
    world.source().ReleaseKey(key);
    world.Frames(1);
  }
  // Reads the bindings back from disk through a new `Storage`, so a change that stayed in memory
  // does not count. The parser must accept the whole file without a problem. The checks are
  // `EXPECT`s because gtest's fatal ones cannot be used in a function that returns a value; a
  // missing file therefore fails the test and is parsed as empty text.
  KeyBindings Written() {
    eng::Storage storage(world.dataDir().string());
    const auto text = storage.ReadText(KeyBindings::kDefaultFile);
    EXPECT_TRUE(text.has_value());
    std::vector<KeyBindings::Problem> problems;
    KeyBindings read = KeyBindings::Parse(text.value_or(""), &problems);
    EXPECT_TRUE(problems.empty());
    return read;
  }
  // Keeps the order of `InputsOf`, which the tests rely on when they compare whole lists or take
  // `front()`.
  std::vector<std::string> Names(const KeyBindings& b, const std::string& action) {
    std::vector<std::string> names;
    for (const KeyBindings::Input& input : b.InputsOf(action))
      names.push_back(KeyBindings::InputName(input));
    return names;
  }

  ScreensWorld world;
  RebindScript* rebind = nullptr;
};

TEST_F(Rebinding, AKeyReplacesTheKeysAndKeepsThePad) {
  world.Tap("Rebind Jump");
  ASSERT_TRUE(rebind->picking());
  Key(KeyCode::kJ);
  EXPECT_FALSE(rebind->picking());
  // J takes the place of the keyboard's keys for Jump, while the gamepad's binding, GamepadB, is
  // left alone.
  EXPECT_EQ(Names(Written(), "Jump"), (std::vector<std::string>{"J", "GamepadB"}));
  // A pad button replaces only the pad's.
  world.Tap("Rebind Jump");
  Key(KeyCode::kGamepadY);
  EXPECT_EQ(Names(Written(), "Jump"), (std::vector<std::string>{"J", "GamepadY"}));
  // A position of 0 means that the status begins with the word, not merely that it contains it.
  EXPECT_EQ(world.TextOf("RebindStatus").find("Conflict"), 0u)
      << "GamepadY was Look Behind's: " << world.TextOf("RebindStatus");
}

TEST_F(Rebinding, AConflictIsNamedAndResetEndsIt) {
  world.Tap("Rebind Action");
  Key(KeyCode::kSpace);  // Jump's key
  const std::string status = world.TextOf("RebindStatus");
  EXPECT_NE(status.find("Space is also bound to Jump"), std::string::npos) << status;
  // Space is bound to both actions by now, yet only Jump is listed: the action being asked about
  // is not a conflict with itself.
  EXPECT_EQ(rebind->ConflictsOf("Action", {.key = KeyCode::kSpace}),
            (std::vector<std::string>{"Jump"}));
  // A conflict is reported but not refused; the new key is written all the same.
  EXPECT_EQ(Names(Written(), "Action").front(), "Space");

  world.Tap("ResetControlsButton");
  // Compared in their text form, which covers every action at once.
  EXPECT_EQ(Written().ToText(), KeyBindings::Defaults().ToText());
  EXPECT_TRUE(rebind->ConflictsOf("Action", {.key = KeyCode::kE}).empty());
}

TEST_F(Rebinding, EscapeCancelsAndTheWheelBinds) {
  // Read before anything is rebound, so the bindings file has to exist by the time the page is
  // open.
  const std::string before = Written().ToText();
  world.Tap("Rebind Use");
  Key(KeyCode::kEscape);
  EXPECT_FALSE(rebind->picking());
  EXPECT_EQ(Written().ToText(), before);
  EXPECT_EQ(world.sceneName(), "Settings") << "Escape while picking is not Back";

  world.Tap("Rebind Use");
  world.source().Scroll({0, 1});
  world.Frames(2);
  // A scroll with a positive y counts as WheelUp, and the wheel is bound like a key.
  EXPECT_EQ(Names(Written(), "Use").front(), "WheelUp");
}

TEST_F(Rebinding, TheRowsKeysDoNotMoveTheMenusMarkWhilePicking) {
  world.Tap("Rebind Run");
  Key(KeyCode::kDownArrow);
  const auto* nav = world.engine.FindComponent<MenuNavigation>(true);
  // The page was reached by taps, so nothing was marked before, and a null here shows that the
  // arrow key did not reach the menu's navigation.
  EXPECT_EQ(nav->selected(), nullptr) << "the arrow was the answer, not a move";
  EXPECT_EQ(Names(Written(), "Run").front(), "DownArrow");
}

TEST(RebindInSchoolTest, TheSchoolsControlsTakeANewBindingAtOnce) {
  ScreensWorld world;
  world.Open("Sandbox");
  auto* gc = world.engine.FindComponent<GameControllerScript>();
  gc->PauseGame();
  world.Frames(1);
  auto* rebind = world.engine.FindComponent<RebindScript>(true);
  ASSERT_NE(rebind, nullptr);
  // `Begin` and `Assign` are called directly, without the page's buttons or a key press, as only
  // the handover to the school's controls matters here.
  rebind->Begin("Jump");
  world.Frames(1);
  rebind->Assign({.key = KeyCode::kJ});
  const auto* desktop = world.engine.FindComponent<DesktopInput>(true);
  // Fatal, because `front()` on an empty list is undefined.
  ASSERT_FALSE(desktop->bindings().InputsOf("Jump").empty());
  // No frame has run since `Assign`, so the running controls must have received the new key within
  // that call.
  EXPECT_EQ(KeyBindings::InputName(desktop->bindings().InputsOf("Jump").front()), "J");
}

}  // namespace
}  // namespace orbel::test
