/*
 * Feeds key, mouse, gamepad and touch changes into the headless device source and checks what
 * arrives at the far end: the manager's button edges and axis values, and the item bar's selected
 * slot. Button tests read a watcher component that notes one three-character code per frame, axis
 * tests read the manager straight after a frame, and item-bar tests run the school fixture. A
 * device change needs a frame to be noticed. A button then shows one frame later still, while an
 * axis shows at once, which is why button tests run at least two frames before looking.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ControlsWorld.h"
#include "engine/core/Storage.h"
#include "engine/ui/InputField.h"
#include "game/SchoolFixture.h"
#include "input/DesktopInput.h"
#include "input/Joystick2.h"
#include "input/UIButton.h"

namespace orbel::test {
namespace {

// Tolerance for values that come out of a multiplication or a drag distance; results that must be
// exactly zero are compared with EXPECT_EQ instead.
constexpr float kEps = 1e-4f;
using eng::GamepadAxis;
using eng::KeyCode;

/// Records in each `Update` what the manager shows of one button: "H" held, "D" down edge, "U"
/// up edge, "-" for each that is not.
class EdgeWatcher : public eng::Component {
 public:
  std::string button = "Action";
  // One entry per Update, so the index is the number of frames since the watcher was made.
  std::vector<std::string> seen;

 protected:
  void Update() override {
    InputManager& input = InputManager::Instance();
    // The three flags are asked for separately, so the first held frame reads "HD-", later ones
    // "H--", and the release frame "--U".
    std::string s = "---";
    if (input.GetButton(button))
      s[0] = 'H';
    if (input.GetButtonDown(button))
      s[1] = 'D';
    if (input.GetButtonUp(button))
      s[2] = 'U';
    seen.push_back(s);
  }
};

/// A controls world with the desktop feed and a watcher on one button, started.
struct DesktopWorld : ControlsWorld {
  DesktopInput* desktop = nullptr;
  EdgeWatcher* watcher = nullptr;

  // The name is set before the first frame, so no entry is recorded for the default button. That
  // first frame also lets the feed start, which is why each expected list opens with an extra
  // "---".
  explicit DesktopWorld(const std::string& watched = "Action") {
    desktop = &engine.CreateObject("DesktopInput").AddComponent<DesktopInput>();
    watcher = &engine.CreateObject("Watcher").AddComponent<EdgeWatcher>();
    watcher->button = watched;
    Frames(1);
  }
  // Sets the cursor state directly, so a test can have a locked pointer without any component
  // asking for it.
  void LockPointer(bool locked) {
    engine.devices().cursor().lockState =
        locked ? eng::CursorLockMode::kLocked : eng::CursorLockMode::kNone;
  }
};

// ---- Buttons ----------------------------------------------------------------------------------

TEST(DesktopInputButtons, AKeyFeedsActionWithTheSameEdgesAsATouchButton) {
  // The touch run lives in its own block so that its world is gone before the keyboard world is
  // made; both reach the manager through the same static Instance().
  std::vector<std::string> byTouch;
  {
    ControlsWorld w;
    w.engine.BeginBuild();
    w.Box("ActionButton", {1100.0f, 100.0f}, {120.0f, 120.0f}).AddComponent<UIButton>().btnName =
        "Action";
    auto& watcher = w.engine.CreateObject("Watcher").AddComponent<EdgeWatcher>();
    w.engine.EndBuild();
    w.Frames(1);
    // TouchDown and TouchUp each run a frame themselves, so with Frames(2) after them they match
    // the Frames(3) of the key run: 1 + 3 + 3 = 7 entries on both sides.
    w.TouchDown(0, {1150.0f, 150.0f});
    w.Frames(2);
    w.TouchUp(0);
    w.Frames(2);
    byTouch = watcher.seen;
  }

  DesktopWorld w;
  w.source().PressKey(KeyCode::kE);
  w.Frames(3);
  w.source().ReleaseKey(KeyCode::kE);
  w.Frames(3);
  EXPECT_EQ(w.watcher->seen, byTouch);
  // The literal list keeps the comparison from passing when both runs are wrong in the same way,
  // for example all "---". The press is reported in frame 1 and seen in frame 2; the release is
  // reported in frame 4 and seen in frame 5.
  const std::vector<std::string> expected = {"---", "---", "HD-", "H--", "H--", "--U", "---"};
  EXPECT_EQ(w.watcher->seen, expected);
}

TEST(DesktopInputButtons, EveryDefaultBindingReachesItsButton) {
  struct Case {
    const char* button;
    KeyCode key;
  };
  const std::vector<Case> cases = {
      {"Run", KeyCode::kLeftShift},   {"Run", KeyCode::kGamepadLeftShoulder},
      {"Look Behind", KeyCode::kQ},   {"Look Behind", KeyCode::kMouse2},
      {"Jump", KeyCode::kSpace},      {"Jump", KeyCode::kGamepadB},
      {"Action", KeyCode::kE},        {"Action", KeyCode::kMouse0},
      {"Action", KeyCode::kGamepadA}, {"Use", KeyCode::kF},
      {"Use", KeyCode::kMouse1},      {"Use", KeyCode::kGamepadX},
      {"Pause", KeyCode::kEscape},    {"Pause", KeyCode::kGamepadStart},
      {"Quit", KeyCode::kBackspace},  {"Quit", KeyCode::kGamepadBack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " <- " + std::string(eng::KeyName(c.key)));
    // A new world for each case, so a key held by one case cannot hold the button in the next.
    DesktopWorld w(c.button);
    // Needed for the mouse entries, which do nothing while the pointer is free.
    w.LockPointer(true);
    w.source().PressKey(c.key);
    // The first frame reports the press and the second shows it, so the last entry is the one that
    // carries the down edge.
    w.Frames(2);
    EXPECT_EQ(w.watcher->seen.back(), "HD-");
  }
}

// Both device calls come before the next frame, yet the press must be seen. The manager keeps a
// button held when true and false are reported in one frame, so the "--U" right after "HD-" means
// the release is reported a frame after the press.
TEST(DesktopInputButtons, ATapInsideOneFrameStillPresses) {
  DesktopWorld w("Jump");
  w.source().PressKey(KeyCode::kSpace);
  w.source().ReleaseKey(KeyCode::kSpace);
  w.Frames(3);
  const std::vector<std::string> expected = {"---", "---", "HD-", "--U"};
  EXPECT_EQ(w.watcher->seen, expected);
}

TEST(DesktopInputButtons, MouseButtonsActOnlyWhileThePointerIsLocked) {
  DesktopWorld w;
  w.source().PressMouseButton(0);  // a click on a free pointer belongs to the UI
  w.Frames(2);
  w.source().ReleaseMouseButton(0);
  w.Frames(1);
  EXPECT_EQ(w.watcher->seen.back(), "---");

  // Locked after the earlier click has been released, so the press that follows is a new one and
  // must give a down edge.
  w.LockPointer(true);
  w.source().PressMouseButton(0);
  w.Frames(2);
  EXPECT_EQ(w.watcher->seen.back(), "HD-");
}

TEST(DesktopInputButtons, AKeyHoldsAButtonThroughATouchButtonLettingGo) {
  DesktopWorld w("Run");
  w.engine.BeginBuild();
  w.Box("RunButton", {1100.0f, 100.0f}, {120.0f, 120.0f}).AddComponent<UIButton>().btnName = "Run";
  w.engine.EndBuild();
  w.Frames(1);

  // Shift and the finger hold Run together. In the frame where the finger lifts, the manager gets
  // false from the touch button, and it keeps Run held because a true from the feed in the same
  // frame outweighs it. The feed therefore has to repeat its report while a key is down, not just
  // on the change.
  w.source().PressKey(KeyCode::kLeftShift);
  w.TouchDown(0, {1150.0f, 150.0f});
  w.TouchUp(0);  // the finger lets go while Shift is still down
  w.Frames(2);
  // The exact code matters: had the button dropped and come back, the entry would show a "D" or a
  // "U".
  EXPECT_EQ(w.watcher->seen.back(), "H--");
  w.source().ReleaseKey(KeyCode::kLeftShift);
  w.Frames(2);
  EXPECT_EQ(w.watcher->seen.back(), "--U");
}

TEST(DesktopInputButtons, KeysDriveNothingWhileATextFieldHasTheFocus) {
  DesktopWorld w;
  auto& field = w.Box("Field", {0.0f, 0.0f}, {200.0f, 50.0f}).AddComponent<eng::InputField>();
  w.Frames(1);
  field.ActivateInputField();
  // E and the gamepad's A are both bound to Action, so the press seen below could come from
  // either; releasing A alone tells them apart.
  w.source().PressKey(KeyCode::kE);
  w.source().PressKey(KeyCode::kGamepadA);  // the gamepad types nothing, so it still acts
  w.Frames(2);
  EXPECT_EQ(w.watcher->seen.back(), "HD-");
  w.source().ReleaseKey(KeyCode::kGamepadA);
  w.Frames(2);
  EXPECT_EQ(w.watcher->seen.back(), "--U");  // E alone does not hold it
}

TEST(DesktopInputButtons, DisablingLetsGoOfHeldButtons) {
  DesktopWorld w("Run");
  w.source().PressKey(KeyCode::kLeftShift);
  w.Frames(2);
  EXPECT_EQ(w.watcher->seen.back(), "HD-");
  // Shift stays down, so the release has to come from the component being disabled and not from
  // the key.
  w.desktop->SetEnabled(false);
  w.Frames(3);
  EXPECT_EQ(w.watcher->seen.back(), "---");
  // After the call the three frames read "H--", "--U", "---": the report made between frames is
  // applied at the end of the first one, so the up edge is second from last.
  EXPECT_EQ(w.watcher->seen[w.watcher->seen.size() - 2], "--U");
}

TEST(DesktopInputButtons, RebindingTakesEffectAtOnce) {
  DesktopWorld w("Jump");
  KeyBindings b = KeyBindings::Defaults();
  // Replaces the whole list for Jump, so the default Space no longer counts, while the other
  // actions keep their defaults.
  b.Set("Jump", {{KeyCode::kJ, 0}});
  w.desktop->SetBindings(b);
  w.source().PressKey(KeyCode::kSpace);
  w.Frames(2);
  EXPECT_EQ(w.watcher->seen.back(), "---");
  w.source().PressKey(KeyCode::kJ);
  w.Frames(2);
  EXPECT_EQ(w.watcher->seen.back(), "HD-");
}

TEST(DesktopInputButtons, TheBindingsFileIsReadAtFirstRun) {
  // A plain ControlsWorld, because the DesktopWorld constructor already runs a frame and the file
  // has to exist before the feed's first one.
  ControlsWorld w;
  ASSERT_TRUE(w.engine.storage().WriteText("bindings.txt", "Action = K\nJump = Nope\n"));
  auto& desktop = w.engine.CreateObject("DesktopInput").AddComponent<DesktopInput>();
  auto& watcher = w.engine.CreateObject("Watcher").AddComponent<EdgeWatcher>();
  w.Frames(1);
  // ASSERT stops the test here if the list is empty, since the next line indexes into it.
  ASSERT_EQ(desktop.bindingProblems.size(), 1u);
  EXPECT_NE(desktop.bindingProblems[0].find("bindings.txt:2: unknown input \"Nope\""),
            std::string::npos);
  // The valid first line must still apply although the second was rejected.
  w.source().PressKey(KeyCode::kK);
  w.Frames(2);
  EXPECT_EQ(watcher.seen.back(), "HD-");
}

// ---- Axes -------------------------------------------------------------------------------------

TEST(DesktopInputAxes, KeysAndTheLeftStickWalkAndLetGo) {
  DesktopWorld w;
  w.source().PressKey(KeyCode::kD);
  w.source().PressKey(KeyCode::kUpArrow);
  // One frame is enough here: axis writes are not held back until the end of the frame as button
  // reports are.
  w.Frames(1);
  EXPECT_FLOAT_EQ(ControlsWorld::Axis("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(ControlsWorld::Axis("Vertical"), 1.0f);
  w.source().ReleaseKey(KeyCode::kD);
  w.source().ReleaseKey(KeyCode::kUpArrow);
  w.Frames(1);
  EXPECT_EQ(ControlsWorld::Axis("Horizontal"), 0.0f);
  EXPECT_EQ(ControlsWorld::Axis("Vertical"), 0.0f);

  // Past the dead zone the value goes through unscaled, -0.6 in and -0.6 out; below it, 0.1
  // becomes exactly 0.
  w.source().SetGamepadAxis(GamepadAxis::kLeftX, -0.6f);
  w.source().SetGamepadAxis(GamepadAxis::kLeftY, 0.1f);  // inside the dead zone
  w.Frames(1);
  EXPECT_FLOAT_EQ(ControlsWorld::Axis("Horizontal"), -0.6f);
  EXPECT_EQ(ControlsWorld::Axis("Vertical"), 0.0f);
  w.source().SetGamepadAxis(GamepadAxis::kLeftX, 0.0f);
  w.Frames(1);
  EXPECT_EQ(ControlsWorld::Axis("Horizontal"), 0.0f);
}

TEST(DesktopInputAxes, MouseAndRightStickTurnOnlyWhileTheyMove) {
  DesktopWorld w;
  w.LockPointer(true);
  w.source().MoveMouseBy({30.0f, 0.0f});
  w.Frames(1);
  EXPECT_NEAR(ControlsWorld::Axis("Mouse X"), 30.0f * eng::Devices::kMouseAxisSensitivity, kEps);
  // The manager keeps an axis value until someone writes it, so the feed has to write the zero
  // itself once the motion stops.
  w.Frames(1);  // no motion this frame
  EXPECT_EQ(ControlsWorld::Axis("Mouse X"), 0.0f);

  w.source().SetGamepadAxis(GamepadAxis::kRightX, 0.5f);
  w.Frames(1);
  const float rate = w.engine.devices().stickLookRate;
  // The stick gives a turning rate, so it is multiplied by the frame time; the mouse motion above
  // is already an amount per frame and is not.
  EXPECT_NEAR(ControlsWorld::Axis("Mouse X"), 0.5f * rate * ControlsWorld::kDt, kEps);
  w.source().SetGamepadAxis(GamepadAxis::kRightX, 0.1f);  // a stick that does not centre
  w.Frames(1);
  EXPECT_EQ(ControlsWorld::Axis("Mouse X"), 0.0f);
}

TEST(DesktopInputAxes, AValueWrittenByAnotherControlIsNotClearedAtRest) {
  DesktopWorld w;
  // The write sticks because the axis is registered by now; on an unknown name it would be lost.
  // The feed, having nothing of its own to let go of, must leave 0.7 alone.
  InputManager::Instance().SetAxis("Horizontal", 0.7f);  // an on-screen control's value
  w.Frames(3);
  EXPECT_FLOAT_EQ(ControlsWorld::Axis("Horizontal"), 0.7f);
}

/// The joystick over the left half of the screen, its knob 100 units across.
Joystick2& MakeStick(ControlsWorld& w, float sens) {
  w.engine.BeginBuild();
  eng::GameObject& area = w.Box("Stick", {0.0f, 0.0f}, {640.0f, 720.0f});
  eng::GameObject& ring = w.Box(area, "Ring", {0.0f, 0.0f}, {200.0f, 200.0f});
  eng::GameObject& knob = w.Box(area, "Knob", {0.0f, 0.0f}, {100.0f, 100.0f});
  // Ring and knob are drawn over the area, so they are taken out of hit testing to let touches
  // reach the stick component on the area.
  ring.GetComponent<eng::Image>()->raycastTarget = false;
  knob.GetComponent<eng::Image>()->raycastTarget = false;
  auto& stick = area.AddComponent<Joystick2>();
  stick.border = &ControlsWorld::Rect(ring);
  stick.joystick = &ControlsWorld::Rect(knob);
  stick.sizeType = Joystick2::Size::set;
  // With the size set to 100, a drag of 50 units is half deflection, which the caller's sens then
  // multiplies.
  stick.size = 100.0f;
  stick.sens = sens;
  w.engine.EndBuild();
  return stick;
}

TEST(DesktopInputAxes, AJoystickThatReadsTheKeysItselfKeepsItsAxes) {
  // Both update orders: the feed made before and after the stick.
  for (const bool feedFirst : {true, false}) {
    // Order matters because the last writer of an axis in a frame wins: a feed that updates after
    // the stick would replace its value, and one that updates before it would be hidden by it.
    SCOPED_TRACE(feedFirst ? "feed first" : "stick first");
    ControlsWorld w;
    if (feedFirst)
      w.engine.CreateObject("DesktopInput").AddComponent<DesktopInput>();
    MakeStick(w, 2.0f);
    if (!feedFirst)
      w.engine.CreateObject("DesktopInput").AddComponent<DesktopInput>();
    w.Frames(1);

    w.TouchDown(0, {300.0f, 300.0f});
    // The stick is centred where the finger lands, so 350 - 300 = 50 of 100 is 0.5, and 0.5 x 2
    // gives the 1.0 below.
    w.TouchMove(0, {350.0f, 300.0f});  // half way out: 0.5 x sens
    EXPECT_NEAR(ControlsWorld::Axis("Horizontal"), 1.0f, kEps);

    // The stick scales the key by its own sens; the feed does not write over it.
    w.source().PressKey(KeyCode::kA);
    w.Frames(2);
    // -1 from the key times the sens of 2. A feed writing its own unscaled value last would leave
    // -1.
    EXPECT_NEAR(ControlsWorld::Axis("Horizontal"), -2.0f, kEps);

    // The key lets go under a held finger: the finger's value comes back and stays.
    w.source().ReleaseKey(KeyCode::kA);
    // The finger has not moved, so the value must return without a new drag, and must survive the
    // feed noticing that the key was released.
    w.Frames(3);
    EXPECT_NEAR(ControlsWorld::Axis("Horizontal"), 1.0f, kEps);
    w.TouchUp(0);
    EXPECT_EQ(ControlsWorld::Axis("Horizontal"), 0.0f);
  }
}

// ---- Item bar ---------------------------------------------------------------------------------

struct DesktopSchool : School {
  DesktopInput* desktop = nullptr;

  DesktopSchool() {
    desktop = &engine.CreateObject("DesktopInput").AddComponent<DesktopInput>();
    // Gives the feed a frame to start and find the game controller before a test uses it.
    Frame();
  }
  eng::HeadlessDeviceSource& source() { return *engine.devices().headless(); }
  int Scroll(float notches) {
    source().Scroll({0.0f, notches});
    Frame();
    return gc->itemSelected;
  }
  // Press and release both come before the frame, so the tap still counts and no key is left down
  // for the next call.
  int Key(KeyCode key) {
    source().PressKey(key);
    source().ReleaseKey(key);
    Frame();
    return gc->itemSelected;
  }
};

TEST(DesktopInputItemBar, TheWheelAndTheNumberKeysPickTheSlot) {
  DesktopSchool s;
  EXPECT_EQ(s.desktop->gc.get(), s.gc);  // found through the registry
  ASSERT_EQ(s.gc->itemSelected, 0);
  // There are three slots, so going forward runs 0, 1, 2 and back to 0, and going back from 0
  // lands on 2.
  EXPECT_EQ(s.Scroll(-1.0f), 1);  // towards the player: the next slot
  EXPECT_EQ(s.Scroll(-1.0f), 2);
  EXPECT_EQ(s.Scroll(-1.0f), 0);  // round to the first
  EXPECT_EQ(s.Scroll(+1.0f), 2);  // away: the previous one
  // From slot 2, two steps forward wrap through 0 and end on 1.
  EXPECT_EQ(s.Scroll(-2.0f), 1);  // two notches in one frame move two slots
  // A fine-grained wheel moves a slot per whole notch.
  EXPECT_EQ(s.Scroll(-0.5f), 1);
  // The first half notch moved nothing but was kept; together with this one it makes a whole
  // notch, so 1 becomes 2.
  EXPECT_EQ(s.Scroll(-0.5f), 2);
  EXPECT_FLOAT_EQ(s.itemSelect->anchoredPosition.x, 80.0f);

  // Number keys pick a slot directly, whatever the current one is, while the D-pad steps from it.
  EXPECT_EQ(s.Key(KeyCode::kAlpha1), 0);
  EXPECT_EQ(s.Key(KeyCode::kAlpha3), 2);
  EXPECT_EQ(s.Key(KeyCode::kAlpha2), 1);
  EXPECT_EQ(s.Key(KeyCode::kGamepadDpadRight), 2);
  EXPECT_EQ(s.Key(KeyCode::kGamepadDpadLeft), 1);
}

TEST(DesktopInputItemBar, NothingMovesWhileTheQuizIsOpen) {
  DesktopSchool s;
  s.gc->ActivateLearningGame();
  // Slot 0 was selected at the start, so an accepted notch would show as 1.
  EXPECT_EQ(s.Scroll(-1.0f), 0);
  EXPECT_EQ(s.Key(KeyCode::kAlpha3), 0);
  s.gc->DeactivateLearningGame(s.quiz);
  // The same key that did nothing during the quiz now works, so it was the open quiz that held it
  // back.
  EXPECT_EQ(s.Key(KeyCode::kAlpha3), 2);
}

TEST(DesktopInputItemBar, TheRightStickTurnsNobodyWhileTheGameStandsStill) {
  DesktopSchool s;
  // The stick stays pushed for the whole test, so each change below comes from pausing and
  // unpausing alone.
  s.source().SetGamepadAxis(GamepadAxis::kRightX, 1.0f);
  s.Frame();
  EXPECT_GT(School::Input().GetAxis("Mouse X"), 0.0f);
  s.gc->PauseGame();
  s.Frame();
  // Exactly zero: the last value would otherwise stay in the manager and keep turning the view.
  EXPECT_EQ(School::Input().GetAxis("Mouse X"), 0.0f);
  s.gc->UnpauseGame();
  s.Frame();
  EXPECT_GT(School::Input().GetAxis("Mouse X"), 0.0f);
}

}  // namespace
}  // namespace orbel::test
