/*
 * Checks how per-frame input state is built from raw device events. Each test queues presses,
 * motion, touches or stick values on a source, runs one engine frame, then reads the result
 * through the devices object. Nothing queued shows until that frame runs, so the order is queue,
 * frame, expect, and a second frame with nothing queued shows which values fade and which stay.
 * Most tests share a fixture that drives the engine's own headless source; one swaps in a scripted
 * source to show that the devices depend only on the events polled.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Devices.h"
#include "engine/platform/HeadlessDeviceSource.h"

namespace eng {
namespace {

// Passed to every frame, and also a factor in the expected stick look amount, so the two stay in
// step if it changes.
constexpr float kFrame = 0.02f;

// Each test gets a fresh engine, so held keys, touches and registered axes do not leak from one
// test to the next.
class DevicesTest : public ::testing::Test {
 protected:
  // headless() returns a pointer that is null once another source is installed; dereferencing it
  // here relies on a new engine starting with the headless source.
  DevicesTest() : devices(engine.devices()), input(*devices.headless()) {}

  void Frame() { engine.RunFrame(kFrame); }

  // Must stay declared before the two references: members are initialised in declaration order,
  // and both are taken from this engine.
  Engine engine;
  Devices& devices;
  HeadlessDeviceSource& input;
};

// ---------------------------------------------------------------------------------------------
// Keys

TEST_F(DevicesTest, KeyEdgesLastOneFrameAndHeldLastsWhileHeld) {
  // One row per frame: the key change queued before it, then the five readings expected after it.
  // The any columns cover all keys, and both are false in the release frame, since an up edge does
  // not count as a key being held.
  struct Step {
    const char* action;  // what the script does before the frame
    bool down, held, up, anyDown, any;
  };
  const std::vector<Step> steps = {
      {"press", true, true, false, true, true},       //
      {"", false, true, false, false, true},          // still held
      {"", false, true, false, false, true},          //
      {"release", false, false, true, false, false},  //
      {"", false, false, false, false, false},        // gone
      {"press", true, true, false, true, true},       // a second press is a new edge
      {"press", false, true, false, false, true},     // a repeat while held is not
      {"release", false, false, true, false, false},  //
  };
  int frame = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "frame " << frame++ << " after '" << s.action << "'");
    // Wrapped in std::string so that the text is compared and not the pointers of two literals.
    if (std::string(s.action) == "press")
      input.PressKey(KeyCode::kSpace);
    if (std::string(s.action) == "release")
      input.ReleaseKey(KeyCode::kSpace);
    Frame();
    EXPECT_EQ(devices.GetKeyDown(KeyCode::kSpace), s.down);
    EXPECT_EQ(devices.GetKey(KeyCode::kSpace), s.held);
    EXPECT_EQ(devices.GetKeyUp(KeyCode::kSpace), s.up);
    EXPECT_EQ(devices.anyKeyDown(), s.anyDown);
    EXPECT_EQ(devices.anyKey(), s.any);
    // A key nobody pressed stays up, so the press is not smeared over other codes.
    EXPECT_FALSE(devices.GetKey(KeyCode::kReturn));
  }
}

// Edges come from the events and not from comparing the held state at two frame ends; such a
// comparison would see up and up here and lose the tap.
TEST_F(DevicesTest, PressAndReleaseWithinOneFrameGiveBothEdges) {
  input.PressKey(KeyCode::kE);
  input.ReleaseKey(KeyCode::kE);
  Frame();
  EXPECT_TRUE(devices.GetKeyDown(KeyCode::kE));
  EXPECT_TRUE(devices.GetKeyUp(KeyCode::kE));
  EXPECT_FALSE(devices.GetKey(KeyCode::kE));
  EXPECT_TRUE(devices.anyKeyDown());
  Frame();
  EXPECT_FALSE(devices.GetKeyDown(KeyCode::kE));
  EXPECT_FALSE(devices.GetKeyUp(KeyCode::kE));
  // Out-of-range codes read as nothing.
  EXPECT_FALSE(devices.GetKey(KeyCode::kNone));
  EXPECT_FALSE(devices.GetKey(KeyCode::kCount));
}

/// Reads input in Update, as game code does, and records what it saw.
class KeyReader : public Component {
 public:
  std::vector<std::string> seen;

 protected:
  // Adds one entry per frame, even an empty one, so the length of the list counts the updates. The
  // parts are added in the fixed order down, held, up, which the expected strings rely on.
  void Update() override {
    Devices& d = engine().devices();
    std::string s;
    if (d.GetKeyDown(KeyCode::kEscape))
      s += "down ";
    if (d.GetKey(KeyCode::kEscape))
      s += "held ";
    if (d.GetKeyUp(KeyCode::kEscape))
      s += "up ";
    seen.push_back(s);
  }
};

// Four frames give four entries. The press shows as "down held " in the very frame it was queued
// for, which holds only if the source is polled before components update.
TEST_F(DevicesTest, ComponentsSeeThisFramesEdgesInUpdate) {
  auto& reader = engine.CreateObject("reader").AddComponent<KeyReader>();
  input.PressKey(KeyCode::kEscape);
  Frame();
  Frame();
  input.ReleaseKey(KeyCode::kEscape);
  Frame();
  Frame();
  EXPECT_THAT(reader.seen, testing::ElementsAre("down held ", "held ", "up ", ""));
}

TEST_F(DevicesTest, MouseButtonsAreKeysAndMotionIsPerFrame) {
  // The pointer starts at (0, 0), so this first move gives a delta equal to the new position.
  input.MoveMouseTo({100.0f, 50.0f});
  input.PressMouseButton(0);
  input.Scroll({0.0f, 2.0f});
  Frame();
  EXPECT_TRUE(devices.GetMouseButtonDown(0));
  EXPECT_TRUE(devices.GetMouseButton(0));
  EXPECT_TRUE(devices.GetKey(KeyCode::kMouse0));
  EXPECT_FALSE(devices.GetMouseButton(1));
  EXPECT_TRUE(devices.anyKeyDown());
  EXPECT_EQ(devices.mousePosition(), glm::vec2(100.0f, 50.0f));
  EXPECT_EQ(devices.mouseDelta(), glm::vec2(100.0f, 50.0f));
  EXPECT_EQ(devices.mouseScrollDelta(), glm::vec2(0.0f, 2.0f));
  EXPECT_FLOAT_EQ(devices.GetAxis("Mouse ScrollWheel"), 2.0f);

  // Two relative moves before one frame: (100, 50) + (5, -5) + (1, 0) = (106, 45), and the delta
  // is their sum, (6, -5).
  input.MoveMouseBy({5.0f, -5.0f});
  input.MoveMouseBy({1.0f, 0.0f});
  input.ReleaseMouseButton(0);
  Frame();
  EXPECT_TRUE(devices.GetMouseButtonUp(0));
  EXPECT_FALSE(devices.GetMouseButton(0));
  EXPECT_EQ(devices.mousePosition(), glm::vec2(106.0f, 45.0f));
  EXPECT_EQ(devices.mouseDelta(), glm::vec2(6.0f, -5.0f)) << "motion adds up within a frame";
  EXPECT_EQ(devices.mouseScrollDelta(), glm::vec2(0.0f));

  Frame();
  EXPECT_EQ(devices.mouseDelta(), glm::vec2(0.0f));
  EXPECT_EQ(devices.mousePosition(), glm::vec2(106.0f, 45.0f)) << "the position stays";
}

// Pieces typed before one frame are joined in order, and a character outside ASCII passes through
// whole.
TEST_F(DevicesTest, TypedTextLastsOneFrame) {
  input.TypeText("4");
  input.TypeText("2é");
  Frame();
  EXPECT_EQ(devices.inputString(), "42é");
  Frame();
  EXPECT_EQ(devices.inputString(), "");
}

// ---------------------------------------------------------------------------------------------
// Touches

std::string Phases(const Devices& devices) {
  // Gives "finger:phase" for each touch in list order, separated by spaces, or an empty string for
  // no touches. Comparing it with a literal such as "1:Moved 2:Began" checks count, order and
  // phase at once.
  std::string s;
  for (const Touch& t : devices.touches()) {
    if (!s.empty())
      s += " ";
    s += std::to_string(t.fingerId) + ":";
    switch (t.phase) {
      case TouchPhase::kBegan:
        s += "Began";
        break;
      case TouchPhase::kMoved:
        s += "Moved";
        break;
      case TouchPhase::kStationary:
        s += "Stationary";
        break;
      case TouchPhase::kEnded:
        s += "Ended";
        break;
      case TouchPhase::kCanceled:
        s += "Canceled";
        break;
    }
  }
  return s;
}

TEST_F(DevicesTest, TouchPhasesAcrossFramesWithTwoFingers) {
  input.BeginTouch(1, {10.0f, 10.0f});
  Frame();
  EXPECT_EQ(Phases(devices), "1:Began");
  EXPECT_TRUE(devices.anyKeyDown()) << "a tap counts as a key going down";
  EXPECT_TRUE(devices.anyKey());

  input.MoveTouch(1, {14.0f, 13.0f});
  input.BeginTouch(2, {300.0f, 200.0f});
  Frame();
  EXPECT_EQ(Phases(devices), "1:Moved 2:Began");
  // The argument is an index into the current list, not a finger id: index 0 is finger 1 here. Its
  // delta is (14, 13) - (10, 10) = (4, 3).
  EXPECT_EQ(devices.GetTouch(0).position, glm::vec2(14.0f, 13.0f));
  EXPECT_EQ(devices.GetTouch(0).deltaPosition, glm::vec2(4.0f, 3.0f));
  EXPECT_EQ(devices.GetTouch(1).position, glm::vec2(300.0f, 200.0f));

  Frame();
  EXPECT_EQ(Phases(devices), "1:Stationary 2:Stationary");
  EXPECT_EQ(devices.GetTouch(0).deltaPosition, glm::vec2(0.0f));
  EXPECT_FALSE(devices.anyKeyDown());

  // A lifted finger stays in the list for one more frame as Ended and is dropped in the next,
  // after which finger 2 is the only entry.
  input.EndTouch(1);
  input.MoveTouch(2, {310.0f, 200.0f});
  Frame();
  EXPECT_EQ(Phases(devices), "1:Ended 2:Moved");
  EXPECT_EQ(devices.GetTouch(0).position, glm::vec2(14.0f, 13.0f)) << "ends where it last was";

  Frame();
  EXPECT_EQ(Phases(devices), "2:Stationary");
  EXPECT_EQ(devices.touchCount(), 1);

  input.EndTouch(2);
  Frame();
  EXPECT_EQ(Phases(devices), "2:Ended");
  Frame();
  EXPECT_EQ(devices.touchCount(), 0);
  EXPECT_FALSE(devices.anyKey());
}

// Unlike a key, which shows both edges in one frame, a touch has a single phase per frame. The
// lift is therefore held back a frame so that Began is not lost.
TEST_F(DevicesTest, ATapWithinOneFrameStillBeginsAndThenEnds) {
  input.BeginTouch(3, {50.0f, 60.0f});
  input.EndTouch(3);
  Frame();
  EXPECT_EQ(Phases(devices), "3:Began");
  Frame();
  EXPECT_EQ(Phases(devices), "3:Ended");
  Frame();
  EXPECT_EQ(Phases(devices), "");
}

// The same finger id cannot be Ended and Began in one frame, so the new touch waits for the next
// one and keeps its own position, (9, 9).
TEST_F(DevicesTest, AFingerTouchingAgainInItsLiftFrameBeginsInTheNextFrame) {
  input.BeginTouch(0, {1.0f, 1.0f});
  Frame();
  input.EndTouch(0);
  input.BeginTouch(0, {9.0f, 9.0f});
  Frame();
  EXPECT_EQ(Phases(devices), "0:Ended");
  Frame();
  EXPECT_EQ(Phases(devices), "0:Began");
  EXPECT_EQ(devices.GetTouch(0).position, glm::vec2(9.0f, 9.0f));
}

// With no touches even index 0 is out of range, and a negative index is accepted too.
TEST_F(DevicesTest, GetTouchOutOfRangeGivesABlankTouch) {
  EXPECT_EQ(devices.GetTouch(0).fingerId, 0);
  EXPECT_EQ(devices.GetTouch(-1).position, glm::vec2(0.0f));
}

// No release or lift is queued here: losing focus alone gives the key its up edge, and the touch
// ends as Canceled, not Ended.
TEST_F(DevicesTest, LosingFocusReleasesKeysAndCancelsTouches) {
  input.PressKey(KeyCode::kW);
  input.BeginTouch(1, {5.0f, 5.0f});
  Frame();
  input.LoseFocus();
  Frame();
  EXPECT_TRUE(devices.GetKeyUp(KeyCode::kW));
  EXPECT_FALSE(devices.GetKey(KeyCode::kW));
  EXPECT_EQ(Phases(devices), "1:Canceled");
  Frame();
  EXPECT_EQ(devices.touchCount(), 0);
  EXPECT_FALSE(devices.anyKey());
}

// ---------------------------------------------------------------------------------------------
// Axes

TEST_F(DevicesTest, WalkingAxesFromKeys) {
  struct Case {
    std::vector<KeyCode> keys;
    float horizontal;
    float vertical;
  };
  // Opposite keys cancel to 0, and two keys for the same direction still give 1, not 2. Both axes
  // are independent, so down with left gives -1 on each.
  const std::vector<Case> cases = {
      {{}, 0.0f, 0.0f},
      {{KeyCode::kD}, 1.0f, 0.0f},
      {{KeyCode::kA}, -1.0f, 0.0f},
      {{KeyCode::kRightArrow}, 1.0f, 0.0f},
      {{KeyCode::kLeftArrow}, -1.0f, 0.0f},
      {{KeyCode::kA, KeyCode::kD}, 0.0f, 0.0f},
      {{KeyCode::kD, KeyCode::kRightArrow}, 1.0f, 0.0f},
      {{KeyCode::kW}, 0.0f, 1.0f},
      {{KeyCode::kUpArrow}, 0.0f, 1.0f},
      {{KeyCode::kS}, 0.0f, -1.0f},
      {{KeyCode::kDownArrow, KeyCode::kLeftArrow}, -1.0f, -1.0f},
      {{KeyCode::kW, KeyCode::kS, KeyCode::kD}, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.keys.size() << " keys, expecting " << c.horizontal << ", " << c.vertical);
    for (KeyCode k : c.keys)
      input.PressKey(k);
    Frame();
    EXPECT_EQ(devices.GetAxis("Horizontal"), c.horizontal);
    EXPECT_EQ(devices.GetAxis("Vertical"), c.vertical);
    // Letting go of every key keeps the rows independent; a key left down would add to the next
    // row's sum.
    for (KeyCode k : c.keys)
      input.ReleaseKey(k);
    Frame();
    EXPECT_EQ(devices.GetAxis("Horizontal"), 0.0f) << "no smoothing: back to 0 at once";
  }
}

TEST_F(DevicesTest, SticksAndSetValuesAddToTheKeysAndAreClamped) {
  // Setting a stick value is enough to make the pad count as connected; the test makes no separate
  // connect call before it.
  input.SetGamepadAxis(GamepadAxis::kLeftX, 0.3f);
  input.SetGamepadAxis(GamepadAxis::kLeftY, -0.6f);
  Frame();
  EXPECT_TRUE(devices.gamepadConnected());
  EXPECT_FLOAT_EQ(devices.GetAxis("Horizontal"), 0.3f);
  EXPECT_FLOAT_EQ(devices.GetAxis("Vertical"), -0.6f);

  input.PressKey(KeyCode::kD);
  input.PressKey(KeyCode::kW);
  Frame();
  EXPECT_FLOAT_EQ(devices.GetAxis("Horizontal"), 1.0f) << "1 + 0.3 clamped";
  // W gives 1 and the stick -0.6, so the sum is 0.4, inside the range and not clamped.
  EXPECT_FLOAT_EQ(devices.GetAxis("Vertical"), 0.4f);

  // A pad going away releases its sticks.
  input.ConnectGamepad(false);
  input.ReleaseKey(KeyCode::kD);
  // With the pad gone and D up, only this value is left. Had the stick's 0.3 survived, the axis
  // would read 0.05.
  input.SetAxis("Horizontal", -0.25f);
  Frame();
  EXPECT_FALSE(devices.gamepadConnected());
  EXPECT_FLOAT_EQ(devices.GetAxis("Horizontal"), -0.25f) << "a set value stays until set again";
  Frame();
  EXPECT_FLOAT_EQ(devices.GetAxis("Horizontal"), -0.25f);
}

TEST_F(DevicesTest, MouseAxesFollowMotionOnlyWhileTheCursorIsLocked) {
  input.MoveMouseBy({12.0f, -4.0f});
  Frame();
  EXPECT_EQ(devices.GetAxis("Mouse X"), 0.0f) << "a free pointer does not turn the view";

  devices.cursor().lockState = CursorLockMode::kLocked;
  input.MoveMouseBy({12.0f, -4.0f});
  Frame();
  // Locked motion is scaled by 0.1: 12 becomes 1.2 and -4 becomes -0.4.
  EXPECT_FLOAT_EQ(devices.GetAxis("Mouse X"), 1.2f);
  EXPECT_FLOAT_EQ(devices.GetAxis("Mouse Y"), -0.4f);
  Frame();
  EXPECT_EQ(devices.GetAxis("Mouse X"), 0.0f) << "only this frame's motion counts";

  // Confined counts as unlocked for the mouse axes: the same motion that gave 1.2 now gives 0.
  devices.cursor().lockState = CursorLockMode::kConfined;
  input.MoveMouseBy({12.0f, -4.0f});
  Frame();
  EXPECT_EQ(devices.GetAxis("Mouse X"), 0.0f);

  // The right stick turns at a rate, so the per-frame amount scales with the frame's real time.
  input.SetGamepadAxis(GamepadAxis::kRightX, 0.5f);
  // The cursor is still confined here, so the stick turns the view without a lock; no mouse motion
  // is queued, so the whole amount comes from the stick.
  Frame();
  EXPECT_FLOAT_EQ(devices.GetAxis("Mouse X"), 0.5f * devices.stickLookRate * kFrame);
}

TEST_F(DevicesTest, AxesByName) {
  EXPECT_TRUE(devices.HasAxis("Horizontal"));
  EXPECT_TRUE(devices.HasAxis("Mouse X"));
  EXPECT_FALSE(devices.HasAxis("Jump Axis"));
  // An unknown axis reads 0, just like one at rest; HasAxis is what tells them apart.
  EXPECT_EQ(devices.GetAxis("Jump Axis"), 0.0f);
  EXPECT_EQ(devices.GetAxis("horizontal"), 0.0f) << "names are exact";

  // The positive key comes first and the negative one second, so holding Q gives -1.
  devices.RegisterKeyAxis("Lean", KeyCode::kE, KeyCode::kQ);
  input.PressKey(KeyCode::kQ);
  Frame();
  EXPECT_TRUE(devices.HasAxis("Lean"));
  EXPECT_EQ(devices.GetAxis("Lean"), -1.0f);

  // A name the source sets becomes an axis.
  input.SetAxis("Throttle", 0.7f);
  Frame();
  EXPECT_TRUE(devices.HasAxis("Throttle"));
  EXPECT_FLOAT_EQ(devices.GetAxis("Throttle"), 0.7f);
}

// ---------------------------------------------------------------------------------------------
// Sources, screen, names

/// A back end of our own: the devices work from any source.
class ScriptedSource : public DeviceSource {
 public:
  std::vector<std::vector<DeviceEvent>> frames;
  // Appends the next scripted batch to the frame. The index moves on even past the end, so once
  // the script runs out every later poll adds nothing.
  void Poll(DeviceFrame& frame) override {
    if (next < frames.size()) {
      for (auto& e : frames[next])
        frame.events.push_back(e);
    }
    ++next;
  }
  size_t next = 0;
};

TEST_F(DevicesTest, AnySourceFeedsTheDevices) {
  auto source = std::make_unique<ScriptedSource>();
  source->frames = {
      {KeyEvent{KeyCode::kGamepadA, true}, ScreenEvent{800, 600, 160.0f}},
      {KeyEvent{KeyCode::kGamepadA, false}, TouchEvent{7, {1.0f, 2.0f}, TouchAction::kDown}},
  };
  // The devices take ownership, so the script has to be filled in before the move. From here on
  // the fixture's headless input is no longer the source, and the test reads only the devices.
  devices.SetSource(std::move(source));
  EXPECT_EQ(devices.headless(), nullptr);

  Frame();
  EXPECT_TRUE(devices.GetKeyDown(KeyCode::kGamepadA));
  EXPECT_EQ(devices.screen().width, 800);
  EXPECT_EQ(devices.screen().height, 600);
  EXPECT_EQ(devices.screen().dpi, 160.0f);
  Frame();
  EXPECT_TRUE(devices.GetKeyUp(KeyCode::kGamepadA));
  EXPECT_EQ(Phases(devices), "7:Began");
}

TEST_F(DevicesTest, DefaultsOfScreenAndCursor) {
  EXPECT_EQ(devices.screen().dpi, 96.0f);
  EXPECT_EQ(devices.cursor().lockState, CursorLockMode::kNone);
  EXPECT_TRUE(devices.cursor().visible);
  input.ResizeScreen(1920, 1080);
  Frame();
  EXPECT_EQ(devices.screen().width, 1920);
  EXPECT_EQ(devices.screen().dpi, 96.0f) << "a resize without dpi keeps it";
}

// The round trip over every code also proves the names distinct: if two keys shared one, the
// lookup could return only one of them and the other would fail.
TEST(KeyCodeTest, EveryKeyHasANameThatLeadsBackToIt) {
  for (int i = 0; i < kKeyCodeCount; ++i) {
    const auto key = static_cast<KeyCode>(i);
    const std::string_view name = KeyName(key);
    ASSERT_FALSE(name.empty()) << i;
    EXPECT_EQ(KeyFromName(name), key) << name;
  }
  EXPECT_EQ(KeyName(KeyCode::kSpace), "Space");
  EXPECT_EQ(KeyName(KeyCode::kNone), "None");
  EXPECT_EQ(KeyName(KeyCode::kAlpha1), "Alpha1");
  // Key lookup ignores case, unlike axis names, which must match exactly.
  EXPECT_EQ(KeyFromName("leftshift"), KeyCode::kLeftShift);
  // An unknown name gives no value at all, so it cannot be mistaken for the key named "None".
  EXPECT_EQ(KeyFromName("Hyper"), std::nullopt);
  EXPECT_EQ(MouseButtonKey(2), KeyCode::kMouse2);
  EXPECT_EQ(MouseButtonKey(3), KeyCode::kNone);
}

}  // namespace
}  // namespace eng
