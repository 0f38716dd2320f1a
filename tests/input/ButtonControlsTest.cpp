/*
 * Tests the on-screen input widgets through the values they leave in the shared InputManager. Each
 * test builds a ControlsWorld, configures a widget before its first frame, runs that frame so the
 * widget can set itself up, and then sends touches, keys or scrollbar values. Buttons and the two
 * stepping axis controls need frames to take effect, while the scrollbar control writes its axis
 * as soon as it is handed a value. TouchDown and TouchUp run a frame themselves, whereas
 * BeginTouch only changes the touch state, and the frame counts in the tests depend on that
 * difference.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ControlsWorld.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "input/AxisController.h"
#include "input/AxisControllerScrollbar.h"
#include "input/AxisControllerUIButton.h"
#include "input/UIButton.h"

namespace orbel::test {
namespace {

// Leaves room for the rounding that builds up when an axis is summed from many small steps.
constexpr float kEps = 1e-4f;
using eng::KeyCode;

/// Records in each `Update` what the manager shows of one button: "H" held, "D" down edge, "U"
/// up edge, "-" for each that is not.
class ButtonWatcher : public eng::Component {
 public:
  std::string button = "Action";
  std::vector<std::string> seen;

 protected:
  // Adds one entry per frame, so the list is a timeline that can be compared as a whole.
  void Update() override {
    InputManager& input = InputManager::Instance();
    // The three marks are independent: the first held frame reads "HD-".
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

// ---- UIButton ---------------------------------------------------------------------------------

TEST(UIButtonTest, FeedsActionWithTheManagersOneFrameEdges) {
  ControlsWorld w;
  w.engine.BeginBuild();
  eng::GameObject& widget = w.Box("ActionButton", {1100.0f, 100.0f}, {120.0f, 120.0f});
  widget.AddComponent<UIButton>().btnName = "Action";
  auto& watcher = w.engine.CreateObject("Watcher").AddComponent<ButtonWatcher>();
  w.engine.EndBuild();
  w.Frames(1);
  EXPECT_NE(widget.GetComponent<eng::EventTrigger>(), nullptr);

  w.TouchDown(0, {1150.0f, 150.0f});  // the press is reported in this frame
  w.Frames(2);
  w.TouchUp(0);  // the release is reported in this frame
  w.Frames(2);
  // Seven frames: one idle, one in which the touch reports, two held, one in which the release
  // reports and still reads as held, one with the up edge, one idle. Each edge thus appears one
  // frame after its report and lasts a single frame.
  const std::vector<std::string> expected = {"---", "---", "HD-", "H--", "H--", "--U", "---"};
  EXPECT_EQ(watcher.seen, expected);
}

TEST(UIButtonTest, AnEmptyNameComesFromTheKey) {
  struct Case {
    KeyCode key;
    const char* registered;
  };
  // Having no key is a case too: the button then registers under the name "None".
  for (const Case& c : {Case{KeyCode::kSpace, "Space"}, Case{KeyCode::kNone, "None"}}) {
    SCOPED_TRACE(c.registered);
    ControlsWorld w;
    eng::GameObject& widget = w.Box("KeyButton", {0.0f, 0.0f}, {50.0f, 50.0f});
    auto& button = widget.AddComponent<UIButton>();
    // Set before the first frame, because that is when the empty name is filled in from the key.
    button.key = c.key;
    w.Frames(1);
    EXPECT_EQ(button.btnName, c.registered);
    const auto& names = InputManager::Instance().buttons;
    // The name must reach the manager's list as well as the widget's own field.
    EXPECT_NE(std::find(names.begin(), names.end(), c.registered), names.end());
  }
}

TEST(UIButtonTest, HidingAHeldButtonReleasesIt) {
  ControlsWorld w;
  eng::GameObject& widget = w.Box("RunButton", {1100.0f, 100.0f}, {120.0f, 120.0f});
  widget.AddComponent<UIButton>().btnName = "Run";
  w.Frames(1);
  w.TouchDown(0, {1150.0f, 150.0f});
  w.Frames(1);
  ASSERT_TRUE(InputManager::Instance().GetButton("Run"));

  // The finger is not lifted in this test, so the release can come only from the hiding.
  widget.SetActive(false);  // the HUD goes away under the finger
  w.Frames(1);
  EXPECT_FALSE(InputManager::Instance().GetButton("Run"));
  // The release shows as an ordinary up edge, so code waiting for one still gets it.
  EXPECT_TRUE(InputManager::Instance().GetButtonUp("Run"));
}

// ---- AxisController ---------------------------------------------------------------------------

/// A key-pair axis on "Vertical": range [-1, 1], 0.1 per frame while a key is held.
AxisController& MakeKeyAxis(ControlsWorld& w, std::vector<KeyCode> keys, float grav) {
  auto& axis = w.engine.CreateObject("KeyAxis").AddComponent<AxisController>();
  axis.axisName = "Vertical";
  axis.range = {-1.0f, 1.0f};
  // The rate is per second, so dividing by the frame time gives a step of 0.1 in each frame.
  axis.sens = 0.1f / ControlsWorld::kDt;
  axis.grav = grav;
  axis.keys = std::move(keys);
  w.Frames(1);
  return axis;
}

// Keys are read as pairs of raise and lower, counted from the end of the list. A pair with a key
// held moves the value by one step, and a pair with none held pulls it towards zero.
TEST(AxisControllerTest, PairsAreTakenFromTheEndAndEachIdlePairSpringsBack) {
  struct Case {
    const char* label;
    std::vector<KeyCode> keys;
    std::vector<KeyCode> held;
    float grav;
    // The axis value before and after a single frame.
    float from, to;
  };
  // With A, B, C the pair is B and C, and A is left over. At grav 1 an idle pair halves the value,
  // so two of them take 0.8 to 0.4 and then 0.2. The order of pairs matters: adding 0.1 before
  // halving would give 0.45 instead of 0.5. At the limits, 0.95 plus 0.1 is cut to 1.
  const Case cases[] = {
      {"three keys: B raises",
       {KeyCode::kA, KeyCode::kB, KeyCode::kC},
       {KeyCode::kB},
       1,
       0.5f,
       0.6f},
      {"three keys: C lowers",
       {KeyCode::kA, KeyCode::kB, KeyCode::kC},
       {KeyCode::kC},
       1,
       0.5f,
       0.4f},
      {"three keys: A is never used, the pair springs back",
       {KeyCode::kA, KeyCode::kB, KeyCode::kC},
       {KeyCode::kA},
       1,
       0.5f,
       0.25f},
      {"raise wins over lower", {KeyCode::kW, KeyCode::kS}, {KeyCode::kW, KeyCode::kS}, 1, 0, 0.1f},
      {"no spring with grav 0", {KeyCode::kW, KeyCode::kS}, {}, 0, 0.5f, 0.5f},
      {"two idle pairs spring back twice",
       {KeyCode::kUpArrow, KeyCode::kDownArrow, KeyCode::kW, KeyCode::kS},
       {},
       1,
       0.8f,
       0.2f},
      // The last pair goes first: 0.8 halves to 0.4, then the first pair adds 0.1.
      {"the last pair goes first",
       {KeyCode::kUpArrow, KeyCode::kDownArrow, KeyCode::kW, KeyCode::kS},
       {KeyCode::kUpArrow},
       1,
       0.8f,
       0.5f},
      {"clamped at the top", {KeyCode::kW, KeyCode::kS}, {KeyCode::kW}, 1, 0.95f, 1.0f},
      {"clamped at the bottom", {KeyCode::kW, KeyCode::kS}, {KeyCode::kS}, 1, -0.95f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new world for each row, so the keys held in one row do not carry over to the next.
    ControlsWorld w;
    AxisController& axis = MakeKeyAxis(w, c.keys, c.grav);
    // Written after the set-up frame, so exactly one step lies between the start value and the
    // check.
    axis.val = c.from;
    for (KeyCode k : c.held)
      w.source().PressKey(k);
    w.Frames(1);
    EXPECT_NEAR(axis.val, c.to, kEps);
    // The manager must hold the new value by the end of the same frame.
    EXPECT_NEAR(ControlsWorld::Axis("Vertical"), c.to, kEps);
  }
}

TEST(AxisControllerTest, FrozenTimeStopsKeysButNotTheSpring) {
  ControlsWorld w;
  AxisController& axis = MakeKeyAxis(w, {KeyCode::kW, KeyCode::kS}, 1);
  w.engine.time().SetTimeScale(0.0f);
  axis.val = 0.5f;
  w.source().PressKey(KeyCode::kW);
  w.Frames(3);
  // The step scales with game time and is zero here, but the held key still keeps its pair from
  // counting as idle, so there is no spring either.
  EXPECT_FLOAT_EQ(axis.val, 0.5f);
  w.source().ReleaseKey(KeyCode::kW);
  w.Frames(1);
  // The spring works per frame and not per second, so it halves the value even with time stopped.
  EXPECT_FLOAT_EQ(axis.val, 0.25f);
}

TEST(AxisControllerTest, WithoutAnAxisNameItRemovesItself) {
  ControlsWorld w;
  eng::GameObject& o = w.engine.CreateObject("Nameless");
  o.AddComponent<AxisController>();
  o.AddComponent<AxisControllerUIButton>();
  w.Frames(1);
  // Only the components go. The object stays, which is why it can still be queried here.
  EXPECT_EQ(o.GetComponent<AxisController>(), nullptr);
  EXPECT_EQ(o.GetComponent<AxisControllerUIButton>(), nullptr);
  // Neither control registered an axis under the empty name before it left.
  EXPECT_TRUE(InputManager::Instance().axes.empty());
}

// ---- AxisControllerUIButton -------------------------------------------------------------------

/// Raise and lower widgets sharing "Vertical": the raising one drives, the lowering one is its
/// passive partner.
struct ButtonAxisRig {
  eng::GameObject* upObject = nullptr;
  AxisControllerUIButton* up = nullptr;
  AxisControllerUIButton* down = nullptr;
};

ButtonAxisRig MakeButtonAxis(ControlsWorld& w, float grav) {
  ButtonAxisRig rig;
  w.engine.BeginBuild();
  rig.upObject = &w.Box("Up", {1100.0f, 400.0f}, {100.0f, 100.0f});
  eng::GameObject& downObject = w.Box("Down", {1100.0f, 200.0f}, {100.0f, 100.0f});
  rig.up = &rig.upObject->AddComponent<AxisControllerUIButton>();
  rig.down = &downObject.AddComponent<AxisControllerUIButton>();
  for (AxisControllerUIButton* b : {rig.up, rig.down}) {
    b->axisName = "Vertical";
    b->grav = grav;
  }
  // Only the raising widget gets the pair, itself included, and that makes it the driver. Its
  // partner's own links are left unset.
  rig.up->positive = rig.up;
  rig.up->negative = rig.down;
  // The sign makes holding this widget lower the shared value at one unit per second.
  rig.down->sens = -1.0f;
  w.engine.EndBuild();
  w.Frames(1);
  return rig;
}

TEST(AxisControllerUIButtonTest, HoldingRaisesAtSensPerSecondUpToTheRange) {
  ControlsWorld w;
  ButtonAxisRig rig = MakeButtonAxis(w, 1);
  // No frame runs in this call, so the 15 frames below are the whole time held: 15/60 s at one
  // unit per second gives 0.25.
  w.source().BeginTouch(0, {1150.0f, 450.0f});
  w.Frames(15);  // 0.25 s
  EXPECT_TRUE(rig.up->pressed);
  EXPECT_NEAR(ControlsWorld::Axis("Vertical"), 0.25f, kEps);
  w.Frames(105);  // 2 s in all
  // Two seconds would add up to 2, but the range stops the value at 1.
  EXPECT_FLOAT_EQ(ControlsWorld::Axis("Vertical"), 1.0f);

  // Let go: grav 1 halves the value every frame.
  w.TouchUp(0);
  EXPECT_FALSE(rig.up->pressed);
  // Lifting the finger ran one frame, so the value has already been halved once, from 1 to 0.5.
  EXPECT_FLOAT_EQ(rig.up->val, 0.5f);
  w.Frames(1);
  EXPECT_FLOAT_EQ(rig.up->val, 0.25f);

  // The partner lowers with its own (negative) sens.
  w.source().BeginTouch(1, {1150.0f, 250.0f});
  // Going from 0.25 to -1 takes 1.25 s, or 75 frames. The 90 frames run past that and show the
  // lower limit.
  w.Frames(90);
  EXPECT_FLOAT_EQ(ControlsWorld::Axis("Vertical"), -1.0f);
  EXPECT_EQ(rig.down->val, 0.0f);  // the passive partner keeps no value of its own
}

TEST(AxisControllerUIButtonTest, NoSpringWithZeroGravAndNoDriveWhenHidden) {
  ControlsWorld w;
  ButtonAxisRig rig = MakeButtonAxis(w, 0);
  w.source().BeginTouch(0, {1150.0f, 450.0f});
  w.Frames(30);
  w.TouchUp(0);
  w.Frames(10);
  // The 30 held frames give 0.5, and the frames after the release leave it there because grav is
  // 0.
  EXPECT_NEAR(ControlsWorld::Axis("Vertical"), 30.0f * ControlsWorld::kDt, kEps);

  // A widget hidden under the finger stops driving the axis.
  w.source().BeginTouch(1, {1150.0f, 450.0f});
  w.Frames(1);
  const float before = rig.up->val;
  // No frame runs between hiding and showing, and the finger stays down. The press must therefore
  // end in the hiding itself, and showing the widget must not bring it back.
  rig.upObject->SetActive(false);
  rig.upObject->SetActive(true);
  w.Frames(5);
  EXPECT_FALSE(rig.up->pressed);
  // Five more driven frames would have added about 0.083.
  EXPECT_FLOAT_EQ(rig.up->val, before);
}

// ---- AxisControllerScrollbar ------------------------------------------------------------------

TEST(AxisControllerScrollbarTest, DeadZoneTable) {
  struct Case {
    float deadZone, value, axis;
  };
  // The value is centred first, a = 2 * value - 1, and what lies beyond the dead zone is stretched
  // back to the full range. For 0.7 with zone 0.2, a is 0.4 and (0.4 - 0.2) / (1 - 0.2) = 0.25.
  // The edge itself, 0.6, still gives 0. A zone of 1 would divide 0 by 0, so those rows expect 0.
  const Case cases[] = {
      {0.0f, 0.5f, 0.0f},  {0.0f, 1.0f, 1.0f},  {0.0f, 0.75f, 0.5f},  {0.2f, 1.0f, 1.0f},
      {0.2f, 0.7f, 0.25f}, {0.2f, 0.0f, -1.0f}, {0.2f, 0.3f, -0.25f}, {0.2f, 0.55f, 0.0f},
      {0.2f, 0.6f, 0.0f},  {0.2f, 0.4f, 0.0f},  {1.0f, 1.0f, 0.0f},   {1.0f, 0.0f, 0.0f},
  };
  ControlsWorld w;
  // The test adds the axis because this control does not do so.
  InputManager::Instance().AddAxis("Horizontal");
  auto& control = w.engine.CreateObject("Bar").AddComponent<AxisControllerScrollbar>();
  control.axis = "Horizontal";
  w.Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "deadZone " << c.deadZone << ", value " << c.value);
    control.deadZone = c.deadZone;
    // Called directly, as a scrollbar's listener would, and read back without running a frame.
    control.HandleInput(c.value);
    const float a = ControlsWorld::Axis("Horizontal");
    EXPECT_FALSE(std::isnan(a));
    EXPECT_NEAR(a, c.axis, kEps);
  }
}

TEST(AxisControllerScrollbarTest, DoesNotRegisterItsAxis) {
  ControlsWorld w;
  auto& control = w.engine.CreateObject("Bar").AddComponent<AxisControllerScrollbar>();
  control.axis = "Throttle";
  w.Frames(1);
  control.HandleInput(1.0f);
  EXPECT_EQ(InputManager::Instance().GetAxisId("Throttle"), -1);
  InputManager::Instance().AddAxis("Throttle");
  // The 1 sent before the axis existed is dropped, not kept for later.
  EXPECT_EQ(ControlsWorld::Axis("Throttle"), 0.0f);
}

TEST(AxisControllerScrollbarTest, TintsTheImageBelowItByTheValue) {
  ControlsWorld w;
  InputManager::Instance().AddAxis("Horizontal");
  w.engine.BeginBuild();
  eng::GameObject& bar = w.Box("Bar", {100.0f, 50.0f}, {400.0f, 40.0f}, false);
  eng::GameObject& back = w.Box(bar, "Background", {0.0f, 0.0f}, {400.0f, 40.0f});
  auto& scrollbar = bar.AddComponent<eng::Scrollbar>();
  auto& control = bar.AddComponent<AxisControllerScrollbar>();
  control.axis = "Horizontal";
  control.zeroColor = {0.5f, 0.5f, 0.5f, 0.8f};
  // This listener is the link between the two components; without it, moving the bar would not
  // reach the axis.
  scrollbar.onValueChanged.AddListener([&control](float v) { control.HandleInput(v); });
  w.engine.EndBuild();
  w.Frames(1);

  eng::Image& image = *back.GetComponent<eng::Image>();
  // The test does not assign this image: the control found it on the child object.
  EXPECT_EQ(control.bg.get(), &image);
  // Before any value arrives, the image already shows the colour for zero.
  EXPECT_EQ(image.color, control.zeroColor);

  struct Case {
    float value;
    glm::vec4 tint;
  };
  // The tint goes from zeroColor towards red above the middle and blue below it, with alpha
  // staying at 0.8. At t = 0.5, halfway to red, the channels are (0.5 + 1) / 2 = 0.75 and (0.5 +
  // 0) / 2 = 0.25.
  const Case cases[] = {
      {1.0f, {1.0f, 0.0f, 0.0f, 0.8f}},
      {0.0f, {0.0f, 0.0f, 1.0f, 0.8f}},
      {0.625f, {0.75f, 0.25f, 0.25f, 0.8f}},  // a = 0.25, t = 0.5
      {0.5f, {0.5f, 0.5f, 0.5f, 0.8f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    scrollbar.SetValue(c.value);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(image.color[i], c.tint[i], kEps);
  }
  // The last row left the bar in the middle, so this is a real change, and it must reach the axis
  // as well as the tint.
  scrollbar.SetValue(1.0f);
  EXPECT_FLOAT_EQ(ControlsWorld::Axis("Horizontal"), 1.0f);
}

}  // namespace
}  // namespace orbel::test
