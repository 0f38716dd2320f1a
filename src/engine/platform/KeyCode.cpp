/*
 * Converts key codes to names and back, and mouse button numbers to key codes. The name lookups
 * share one table indexed by the code's numeric value, and the mouse and gamepad functions rely on
 * the enum's order too, so reordering KeyCode affects this code.
 */
#include "engine/platform/KeyCode.h"

#include <array>
#include <cctype>

namespace eng {

namespace {

// Indexed by KeyCode; the static_assert below keeps it in step with the enum.
// clang-format off
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
    "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Mouse0", "Mouse1", "Mouse2",
    "GamepadA", "GamepadB", "GamepadX", "GamepadY",
    "GamepadLeftShoulder", "GamepadRightShoulder", "GamepadBack", "GamepadStart",
    "GamepadLeftStick", "GamepadRightStick",
    "GamepadDpadUp", "GamepadDpadDown", "GamepadDpadLeft", "GamepadDpadRight",
};  // clang-format on

// Too few names leave the tail empty and fail here, and too many do not compile. The order is not
// checked, so keep it matched to the enum by hand.
static_assert(!kNames.back().empty(), "a key code has no name");

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower needs a value in unsigned char's range, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string_view KeyName(KeyCode key) {
  // A negative value becomes huge here and so reads as "None", as kCount does.
  const auto index = static_cast<size_t>(key);
  return index < kNames.size() ? kNames[index] : std::string_view("None");
}

// "mouse0" finds kMouse0; "none" finds kNone, which is a match and not nullopt.
std::optional<KeyCode> KeyFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (EqualsIgnoringCase(kNames[i], name))
      return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

KeyCode MouseButtonKey(int button) {
  if (button < 0 || button > 2)
    return KeyCode::kNone;
  return static_cast<KeyCode>(static_cast<int>(KeyCode::kMouse0) + button);
}

// New gamepad buttons must go between these two ends of the enum.
bool IsGamepadButton(KeyCode key) {
  return key >= KeyCode::kGamepadA && key <= KeyCode::kGamepadDpadRight;
}

}  // namespace eng
