#pragma once

#include <optional>
#include <string_view>

namespace eng {

/// A key, mouse button or gamepad button. Mouse buttons count as keys, so `GetKey(kMouse0)`
/// reads the left button like any other key.
// clang-format off
enum class KeyCode {
  kNone,
  // Letters.
  kA, kB, kC, kD, kE, kF, kG, kH, kI, kJ, kK, kL, kM,
  kN, kO, kP, kQ, kR, kS, kT, kU, kV, kW, kX, kY, kZ,
  // The digit row.
  kAlpha0, kAlpha1, kAlpha2, kAlpha3, kAlpha4, kAlpha5, kAlpha6, kAlpha7, kAlpha8, kAlpha9,
  // Editing and control keys.
  kSpace, kReturn, kEscape, kBackspace, kTab, kDelete,
  kLeftShift, kRightShift, kLeftControl, kRightControl, kLeftAlt, kRightAlt,
  kUpArrow, kDownArrow, kLeftArrow, kRightArrow,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  // Mouse buttons: left, right, middle.
  kMouse0, kMouse1, kMouse2,
  // Gamepad buttons, named by their place on a standard pad (A is the bottom face button).
  kGamepadA, kGamepadB, kGamepadX, kGamepadY,
  kGamepadLeftShoulder, kGamepadRightShoulder, kGamepadBack, kGamepadStart,
  kGamepadLeftStick, kGamepadRightStick,
  kGamepadDpadUp, kGamepadDpadDown, kGamepadDpadLeft, kGamepadDpadRight,
  kCount  ///< Not a key: the number of key codes.
};  // clang-format on

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::kCount);

/// The key's display name: "Space", "A", "Alpha1", "LeftShift", "Mouse0", "GamepadA"; "None" for
/// kNone.
std::string_view KeyName(KeyCode key);
/// The key with that display name (case-insensitive), or nullopt.
std::optional<KeyCode> KeyFromName(std::string_view name);
/// The mouse button's key code: 0 left, 1 right, 2 middle; kNone for any other number.
KeyCode MouseButtonKey(int button);
bool IsGamepadButton(KeyCode key);

}  // namespace eng
