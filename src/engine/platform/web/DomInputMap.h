#pragma once

#include <string_view>

#include "engine/platform/DeviceFrame.h"
#include "engine/platform/GamepadStick.h"
#include "engine/platform/KeyCode.h"

namespace eng {

/// The browser's names and numbers for keys and gamepad parts, as the engine's. Plain functions
/// of their inputs (no browser needed), so they are tested natively too.
namespace dom {

/// The dead zone is the desktop's (engine/platform/GamepadStick.h).
using eng::kStickDeadZone;
/// [0..1] how far an analogue button (a trigger) must go down to count as pressed.
inline constexpr float kTriggerPressed = 0.5f;

/// The standard gamepad layout's button indices for the triggers, reported as axes.
inline constexpr int kLeftTriggerButton = 6;
inline constexpr int kRightTriggerButton = 7;

/// Our key for a KeyboardEvent.code ("KeyW", "Digit1", "ArrowUp", "ShiftLeft"...): the key's
/// place on the keyboard, so WASD stays WASD on any layout. kNone for keys the game has no
/// code for.
KeyCode KeyFromCode(std::string_view code);

/// Our key for a button of the standard gamepad layout (0 the bottom face button ... 15 d-pad
/// right); kNone for the triggers (6, 7: they are axes), the home button and anything else.
KeyCode GamepadButtonKey(int index);

/// The stick axis at the standard layout's axis index (0 left x, 1 left y, 2 right x, 3 right
/// y); kCount for any other index.
GamepadAxis GamepadStickAxis(int index);

/// A standard-layout stick reading in [-1, 1] (y positive downwards, as browsers report it) as
/// ours: the dead zone applied, y positive upwards.
float StickValue(GamepadAxis axis, double raw);

/// The text a key press types, from KeyboardEvent.key: the key itself when it is one printable
/// character ("a", "7", "é"), empty for named keys ("Enter", "Shift", "ArrowUp", "Dead") and
/// while Control, Alt or Meta is held (shortcuts type nothing).
std::string_view TypedText(std::string_view key, bool ctrl, bool alt, bool meta);

/// [notches] a WheelEvent's delta as the engine's wheel turn: y > 0 away from the user (the
/// browser's deltaY is positive towards the user). `deltaMode` is the DOM's: 0 pixels, 1 lines,
/// 2 pages.
float WheelNotches(double delta, unsigned long deltaMode);

}  // namespace dom

}  // namespace eng
