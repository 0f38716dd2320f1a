#pragma once

#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/KeyCode.h"

namespace eng {

/// A stick or trigger of the gamepad.
enum class GamepadAxis { kLeftX, kLeftY, kRightX, kRightY, kLeftTrigger, kRightTrigger, kCount };

// Raw device events, as a back end reports them. Positions are window pixels with the origin at
// the bottom left and y up; back ends convert from their own convention.

/// A key, mouse button (kMouse0..kMouse2) or gamepad button went down or up.
struct KeyEvent {
  KeyCode key = KeyCode::kNone;
  bool down = true;
};

/// The mouse moved: where it is now, and how far it moved (also while locked, when the
/// position stays put).
struct MouseMotionEvent {
  glm::vec2 position{0.0f};  ///< [pixels]
  glm::vec2 delta{0.0f};     ///< [pixels]
};

/// The wheel turned; y > 0 away from the user, x > 0 to the right. [notches]
struct MouseWheelEvent {
  glm::vec2 delta{0.0f};
};

enum class TouchAction { kDown, kMove, kUp, kCancel };

/// A finger touched, moved on or left the screen.
struct TouchEvent {
  int fingerId = 0;
  glm::vec2 position{0.0f};  ///< [pixels]
  TouchAction action = TouchAction::kDown;
};

/// Text typed (UTF-8), already composed by the keyboard layout.
struct TextEvent {
  std::string text;
};

/// A gamepad stick or trigger moved. Sticks: [-1, 1], y up positive. Triggers: [0, 1].
struct GamepadAxisEvent {
  GamepadAxis axis = GamepadAxis::kLeftX;
  float value = 0.0f;
};

/// A gamepad came or went. When it goes its buttons are released and its sticks read 0.
struct GamepadConnectionEvent {
  bool connected = true;
};

/// A named device axis set directly (by a script, say); it stays at that value until set
/// again, and adds to what keys and sticks give that axis.
struct AxisEvent {
  std::string name;
  float value = 0.0f;
};

/// The screen (window) changed size; dpi 0 leaves the dpi as it was.
struct ScreenEvent {
  int width = 0;   ///< [pixels]
  int height = 0;  ///< [pixels]
  float dpi = 0.0f;
};

/// The window lost the keyboard focus: every held key and button is released and every touch
/// cancelled, since their releases will never arrive.
struct FocusLostEvent {};

using DeviceEvent =
    std::variant<KeyEvent, MouseMotionEvent, MouseWheelEvent, TouchEvent, TextEvent,
                 GamepadAxisEvent, GamepadConnectionEvent, AxisEvent, ScreenEvent, FocusLostEvent>;

/// The events of one frame, in the order they happened.
struct DeviceFrame {
  std::vector<DeviceEvent> events;
};

}  // namespace eng
