#include "engine/platform/web/DomInputMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace eng::dom {

namespace {

KeyCode Offset(KeyCode first, int steps) {
  return static_cast<KeyCode>(static_cast<int>(first) + steps);
}

// KeyboardEvent.code values without a pattern (letters, digits and F-keys are worked out).
constexpr std::array<std::pair<std::string_view, KeyCode>, 17> kNamedKeys = {{
    {"Space", KeyCode::kSpace},
    {"Enter", KeyCode::kReturn},
    {"NumpadEnter", KeyCode::kReturn},
    {"Escape", KeyCode::kEscape},
    {"Backspace", KeyCode::kBackspace},
    {"Tab", KeyCode::kTab},
    {"Delete", KeyCode::kDelete},
    {"ShiftLeft", KeyCode::kLeftShift},
    {"ShiftRight", KeyCode::kRightShift},
    {"ControlLeft", KeyCode::kLeftControl},
    {"ControlRight", KeyCode::kRightControl},
    {"AltLeft", KeyCode::kLeftAlt},
    {"AltRight", KeyCode::kRightAlt},
    {"ArrowUp", KeyCode::kUpArrow},
    {"ArrowDown", KeyCode::kDownArrow},
    {"ArrowLeft", KeyCode::kLeftArrow},
    {"ArrowRight", KeyCode::kRightArrow},
}};

// Standard gamepad layout, buttons 0..15; 6 and 7 (the triggers) are axes.
constexpr std::array<KeyCode, 16> kGamepadButtons = {
    KeyCode::kGamepadA,
    KeyCode::kGamepadB,
    KeyCode::kGamepadX,
    KeyCode::kGamepadY,
    KeyCode::kGamepadLeftShoulder,
    KeyCode::kGamepadRightShoulder,
    KeyCode::kNone,
    KeyCode::kNone,
    KeyCode::kGamepadBack,
    KeyCode::kGamepadStart,
    KeyCode::kGamepadLeftStick,
    KeyCode::kGamepadRightStick,
    KeyCode::kGamepadDpadUp,
    KeyCode::kGamepadDpadDown,
    KeyCode::kGamepadDpadLeft,
    KeyCode::kGamepadDpadRight,
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

/// The number of code points in `text` when it is valid UTF-8, else 0.
int CodePoints(std::string_view text) {
  int count = 0;
  for (size_t i = 0; i < text.size(); ++count) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    if (length == 0 || i + length > text.size())
      return 0;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2)
        return 0;
    }
    i += length;
  }
  return count;
}

}  // namespace

KeyCode KeyFromCode(std::string_view code) {
  // "KeyA" .. "KeyZ"
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return Offset(KeyCode::kA, code[3] - 'A');
  // "Digit0" .. "Digit9": the digit row (the number pad's digits are other keys).
  if (code.size() == 6 && code.starts_with("Digit") && IsDigit(code[5]))
    return Offset(KeyCode::kAlpha0, code[5] - '0');
  // "F1" .. "F12"
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F' && code[1] != '0' &&
      std::all_of(code.begin() + 1, code.end(), IsDigit)) {
    const int n = code.size() == 2 ? code[1] - '0' : (code[1] - '0') * 10 + (code[2] - '0');
    return n <= 12 ? Offset(KeyCode::kF1, n - 1) : KeyCode::kNone;
  }
  for (const auto& [name, key] : kNamedKeys) {
    if (name == code)
      return key;
  }
  return KeyCode::kNone;
}

KeyCode GamepadButtonKey(int index) {
  if (index < 0 || index >= static_cast<int>(kGamepadButtons.size()))
    return KeyCode::kNone;
  return kGamepadButtons[static_cast<size_t>(index)];
}

GamepadAxis GamepadStickAxis(int index) {
  switch (index) {
    case 0:
      return GamepadAxis::kLeftX;
    case 1:
      return GamepadAxis::kLeftY;
    case 2:
      return GamepadAxis::kRightX;
    case 3:
      return GamepadAxis::kRightY;
    default:
      return GamepadAxis::kCount;
  }
}

float StickValue(GamepadAxis axis, double raw) {
  return std::isfinite(raw) ? ShapeStick(axis, static_cast<float>(raw)) : 0.0f;
}

std::string_view TypedText(std::string_view key, bool ctrl, bool alt, bool meta) {
  if (ctrl || alt || meta)
    return {};
  if (CodePoints(key) != 1)
    return {};
  // One code point, but a control character (some browsers give "\t" or "\r") types nothing.
  if (key.size() == 1 && (static_cast<unsigned char>(key[0]) < 0x20 || key[0] == 0x7F))
    return {};
  return key;
}

float WheelNotches(double delta, unsigned long deltaMode) {
  // A notch of a common mouse wheel: about 100 pixels in Chrome and Firefox, 3 lines, and
  // a page is a big turn.
  constexpr double kPixelsPerNotch = 100.0;
  constexpr double kLinesPerNotch = 3.0;
  constexpr double kNotchesPerPage = 10.0;
  if (!std::isfinite(delta))
    return 0.0f;
  double notches = 0.0;
  switch (deltaMode) {
    case 0:
      notches = delta / kPixelsPerNotch;
      break;
    case 1:
      notches = delta / kLinesPerNotch;
      break;
    default:
      notches = delta * kNotchesPerPage;
      break;
  }
  return static_cast<float>(-notches);
}

}  // namespace eng::dom
