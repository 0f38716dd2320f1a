/*
 * Checks that the on-screen controls appear on touch and disappear on keyboard, mouse or gamepad
 * input. Each test gives a `TouchControlsSwitch` its control root before the first frame, feeds
 * device input, runs frames and compares the root's active state, along with `touchMode` or the
 * state of a button where that matters.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ControlsWorld.h"
#include "input/TouchControlsSwitch.h"
#include "input/UIButton.h"

namespace orbel::test {
namespace {

using eng::GamepadAxis;
using eng::KeyCode;

TEST(TouchControlsSwitchTest, TouchShowsTheControlsAndOtherInputHidesThem) {
  ControlsWorld w;
  eng::GameObject& root = w.Box("TouchControls", {0.0f, 0.0f}, {1280.0f, 720.0f}, false);
  w.Box(root, "RunButton", {1100.0f, 100.0f}, {120.0f, 120.0f}).AddComponent<UIButton>().btnName =
      "Run";
  auto& sw = w.engine.CreateObject("ControlsSwitch").AddComponent<TouchControlsSwitch>();
  sw.controls = root;
  w.Frames(1);
  ASSERT_TRUE(root.activeSelf());

  using Source = eng::HeadlessDeviceSource;
  struct Step {
    const char* input;
    std::function<void(Source&)> act;
    bool shown;
  };
  // The steps share one world and run in order, so each starts from what the earlier ones left. W
  // is pressed once and never released, yet later touches keep the controls shown: only a fresh
  // press hides them. The stick at 0.3 is too weak to count, at 0.8 it does.
  const std::vector<Step> steps = {
      {"key", [](Source& s) { s.PressKey(KeyCode::kW); }, false},
      {"key held, no new press", [](Source&) {}, false},
      {"touch",
       [](Source& s) {
         s.BeginTouch(0, {600.0f, 300.0f});
       },
       true},
      {"finger held", [](Source&) {}, true},
      {"finger lifts", [](Source& s) { s.EndTouch(0); }, true},
      {"mouse motion",
       [](Source& s) {
         s.MoveMouseBy({3.0f, 0.0f});
       },
       false},
      {"touch",
       [](Source& s) {
         s.BeginTouch(1, {600.0f, 300.0f});
       },
       true},
      {"finger lifts", [](Source& s) { s.EndTouch(1); }, true},
      {"stick barely pushed", [](Source& s) { s.SetGamepadAxis(GamepadAxis::kLeftX, 0.3f); }, true},
      {"stick pushed", [](Source& s) { s.SetGamepadAxis(GamepadAxis::kLeftX, 0.8f); }, false},
      {"touch with a key",
       [](Source& s) {
         // The stick still rests at 0.8 from the step before; centring it leaves only the new key
         // to compete with the touch, and the touch wins.
         s.SetGamepadAxis(GamepadAxis::kLeftX, 0.0f);
         s.PressKey(KeyCode::kA);
         s.BeginTouch(2, {600.0f, 300.0f});
       },
       true},
      {"finger lifts", [](Source& s) { s.EndTouch(2); }, true},
      {"wheel",
       [](Source& s) {
         s.Scroll({0.0f, -1.0f});
       },
       false},
      {"touch",
       [](Source& s) {
         s.BeginTouch(3, {600.0f, 300.0f});
       },
       true},
      {"gamepad button", [](Source& s) { s.PressKey(KeyCode::kGamepadA); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.input);
    step.act(w.source());
    w.Frames(1);
    EXPECT_EQ(root.activeSelf(), step.shown);
    EXPECT_EQ(sw.touchMode, step.shown);
  }
}

TEST(TouchControlsSwitchTest, HidingLetsGoOfAButtonUnderTheFinger) {
  ControlsWorld w;
  eng::GameObject& root = w.Box("TouchControls", {0.0f, 0.0f}, {1280.0f, 720.0f}, false);
  w.Box(root, "RunButton", {1100.0f, 100.0f}, {120.0f, 120.0f}).AddComponent<UIButton>().btnName =
      "Run";
  auto& sw = w.engine.CreateObject("ControlsSwitch").AddComponent<TouchControlsSwitch>();
  sw.controls = root;
  w.Frames(1);
  w.TouchDown(0, {1150.0f, 150.0f});
  w.Frames(1);
  ASSERT_TRUE(InputManager::Instance().GetButton("Run"));
  // The finger is never lifted, so the release of "Run" has to come from hiding the controls, not
  // from a touch event.
  w.source().PressKey(KeyCode::kW);  // the player reaches for the keyboard
  w.Frames(2);
  EXPECT_FALSE(root.activeSelf());
  EXPECT_FALSE(InputManager::Instance().GetButton("Run"));
}

TEST(TouchControlsSwitchTest, ADesktopStartHidesTheControlsFromTheFirstFrame) {
  ControlsWorld w;
  eng::GameObject& root = w.Box("TouchControls", {0.0f, 0.0f}, {1280.0f, 720.0f}, false);
  auto& sw = w.engine.CreateObject("ControlsSwitch").AddComponent<TouchControlsSwitch>();
  sw.controls = root;
  // Set before the first frame, so the controls have to be hidden with no input to trigger it.
  sw.touchMode = false;
  w.Frames(1);
  EXPECT_FALSE(root.activeSelf());
  w.TouchDown(0, {10.0f, 10.0f});
  EXPECT_TRUE(root.activeSelf());
}

}  // namespace
}  // namespace orbel::test
