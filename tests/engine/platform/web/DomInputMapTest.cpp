/*
 * Checks the functions that turn browser input events into engine values: key codes, gamepad
 * buttons and sticks, typed text and wheel deltas. They are called directly with plain values,
 * without an engine or a browser, and the tests share no state, so they can run in any order.
 * Beside the usual inputs stand the edges, such as unknown names, indexes out of range, NaN and
 * cut-off UTF-8, where a neutral answer is expected instead of an error.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/web/DomInputMap.h"

namespace eng::dom {
namespace {

TEST(DomInputMap, KeyboardCodesAreTheKeysPlaces) {
  // Two codes may share a key, as Enter and NumpadEnter do, so the mapping can't be turned round
  // to get a code from a key. F0 and F13 sit just outside the accepted F1 to F12, and F01 shows
  // that reading the digits as a number is not enough.
  const struct {
    const char* code;
    KeyCode key;
  } cases[] = {
      {"KeyA", KeyCode::kA},
      {"KeyW", KeyCode::kW},
      {"KeyZ", KeyCode::kZ},
      {"Digit0", KeyCode::kAlpha0},
      {"Digit9", KeyCode::kAlpha9},
      {"F1", KeyCode::kF1},
      {"F10", KeyCode::kF10},
      {"F12", KeyCode::kF12},
      {"Space", KeyCode::kSpace},
      {"Enter", KeyCode::kReturn},
      {"NumpadEnter", KeyCode::kReturn},
      {"Escape", KeyCode::kEscape},
      {"Backspace", KeyCode::kBackspace},
      {"ShiftRight", KeyCode::kRightShift},
      {"ControlLeft", KeyCode::kLeftControl},
      {"AltRight", KeyCode::kRightAlt},
      {"ArrowUp", KeyCode::kUpArrow},
      {"ArrowLeft", KeyCode::kLeftArrow},
      // What the game has no key for, and near misses of the patterns.
      {"Numpad1", KeyCode::kNone},
      {"F13", KeyCode::kNone},
      {"F0", KeyCode::kNone},
      {"F01", KeyCode::kNone},
      {"Key", KeyCode::kNone},
      {"Keya", KeyCode::kNone},
      {"KeyAB", KeyCode::kNone},
      {"Digit", KeyCode::kNone},
      {"Digit10", KeyCode::kNone},
      {"", KeyCode::kNone},
      {"MetaLeft", KeyCode::kNone},
      {"space", KeyCode::kNone},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeyFromCode(c.code), c.key) << "code '" << c.code << "'";
}

TEST(DomInputMap, StandardGamepadButtonsAndSticks) {
  EXPECT_EQ(GamepadButtonKey(0), KeyCode::kGamepadA);
  EXPECT_EQ(GamepadButtonKey(3), KeyCode::kGamepadY);
  EXPECT_EQ(GamepadButtonKey(5), KeyCode::kGamepadRightShoulder);
  EXPECT_EQ(GamepadButtonKey(9), KeyCode::kGamepadStart);
  EXPECT_EQ(GamepadButtonKey(12), KeyCode::kGamepadDpadUp);
  EXPECT_EQ(GamepadButtonKey(15), KeyCode::kGamepadDpadRight);
  // The triggers are axes; the home button and beyond are nothing; so is a negative index.
  for (const int index : {kLeftTriggerButton, kRightTriggerButton, 16, 40, -1})
    EXPECT_EQ(GamepadButtonKey(index), KeyCode::kNone) << "button " << index;

  // Axes 0 to 3 are the two sticks. kCount is the answer for no axis, so a caller has to test for
  // it before using the result as an index.
  EXPECT_EQ(GamepadStickAxis(0), GamepadAxis::kLeftX);
  EXPECT_EQ(GamepadStickAxis(3), GamepadAxis::kRightY);
  EXPECT_EQ(GamepadStickAxis(4), GamepadAxis::kCount);
  EXPECT_EQ(GamepadStickAxis(-1), GamepadAxis::kCount);
}

// With a dead zone d, a linear rescale is (v - d) / (1 - d). Halfway between d and 1, v = (1 + d)
// / 2 gives 0.5 whatever d is, so the midpoint check below survives a change of kStickDeadZone.
TEST(DomInputMap, StickValuesGetTheDeadZoneAndUpIsPositive) {
  EXPECT_EQ(StickValue(GamepadAxis::kLeftX, 0.1), 0.0f);
  // The edge itself still belongs to the dead zone, on the negative side too.
  EXPECT_EQ(StickValue(GamepadAxis::kLeftX, -kStickDeadZone), 0.0f);
  EXPECT_FLOAT_EQ(StickValue(GamepadAxis::kLeftX, 1.0), 1.0f);
  EXPECT_FLOAT_EQ(StickValue(GamepadAxis::kRightX, -1.0), -1.0f);
  // Past the dead zone the rest is rescaled to still reach 1.
  EXPECT_NEAR(StickValue(GamepadAxis::kLeftX, (1.0 + kStickDeadZone) / 2.0), 0.5f, 1e-5f);
  // Browsers report y positive downwards; the engine's y is up.
  EXPECT_FLOAT_EQ(StickValue(GamepadAxis::kLeftY, 1.0), -1.0f);
  EXPECT_FLOAT_EQ(StickValue(GamepadAxis::kRightY, -1.0), 1.0f);
  // Out of range or broken readings.
  EXPECT_FLOAT_EQ(StickValue(GamepadAxis::kLeftX, 3.0), 1.0f);
  // Readings that aren't finite count as a centred stick. Infinity is not clamped to 1 as the
  // finite 3.0 is.
  EXPECT_EQ(StickValue(GamepadAxis::kLeftX, std::numeric_limits<double>::quiet_NaN()), 0.0f);
  EXPECT_EQ(StickValue(GamepadAxis::kLeftX, std::numeric_limits<double>::infinity()), 0.0f);
}

TEST(DomInputMap, OnlyPrintableKeysTypeText) {
  // Neither bytes nor length alone decide what is text: é takes two bytes and € three, yet both
  // are one character, while "Enter" is a name. The broken cases are a lead byte alone, a
  // continuation byte alone, and the first two of the three bytes of €.
  const struct {
    const char* key;
    bool ctrl, alt, meta;
    const char* typed;
  } cases[] = {
      {"a", false, false, false, "a"},
      {"7", false, false, false, "7"},
      {"-", false, false, false, "-"},
      {" ", false, false, false, " "},
      {"\xc3\xa9", false, false, false, "\xc3\xa9"},          // é
      {"\xe2\x82\xac", false, false, false, "\xe2\x82\xac"},  // €
      {"\xf0\x9f\x98\x80", false, false, false, "\xf0\x9f\x98\x80"},
      // Named keys type nothing.
      {"Enter", false, false, false, ""},
      {"Backspace", false, false, false, ""},
      {"Dead", false, false, false, ""},
      {"Unidentified", false, false, false, ""},
      {"", false, false, false, ""},
      // Shortcuts type nothing.
      {"c", true, false, false, ""},
      {"v", false, false, true, ""},
      {"x", false, true, false, ""},
      // Control characters and broken UTF-8.
      {"\t", false, false, false, ""},
      {"\x7f", false, false, false, ""},
      {"\xc3", false, false, false, ""},
      {"\x80", false, false, false, ""},
      {"\xe2\x82", false, false, false, ""},
  };
  for (const auto& c : cases) {
    // The std::string makes this compare characters, not pointers, as c.typed is a plain char
    // pointer.
    EXPECT_EQ(std::string(TypedText(c.key, c.ctrl, c.alt, c.meta)), c.typed)
        << "key '" << c.key << "' ctrl " << c.ctrl << " alt " << c.alt << " meta " << c.meta;
  }
}

TEST(DomInputMap, WheelDeltasBecomeNotchesAwayFromTheUser) {
  // A notch of a usual wheel scrolls towards the user: deltaY 100 pixels, 3 lines.
  EXPECT_FLOAT_EQ(WheelNotches(100.0, 0), -1.0f);
  EXPECT_FLOAT_EQ(WheelNotches(-100.0, 0), 1.0f);
  EXPECT_FLOAT_EQ(WheelNotches(3.0, 1), -1.0f);
  // The second argument is the DOM delta mode: 0 pixels, 1 lines, 2 pages. At 3 lines a notch, -6
  // lines are two notches, with the sign turned.
  EXPECT_FLOAT_EQ(WheelNotches(-6.0, 1), 2.0f);
  // Just a lower bound, so the exact worth of a page can be tuned without touching this test.
  EXPECT_GT(WheelNotches(-1.0, 2), 1.0f);  // a page is a big turn
  EXPECT_EQ(WheelNotches(0.0, 0), 0.0f);
  EXPECT_EQ(WheelNotches(std::numeric_limits<double>::quiet_NaN(), 0), 0.0f);
}

}  // namespace
}  // namespace eng::dom
