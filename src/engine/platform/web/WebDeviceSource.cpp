#include "engine/platform/web/WebDeviceSource.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/web/DomInputMap.h"
#include "engine/platform/web/WebCanvas.h"

// clang-format off
EM_JS(int, orbel_web_max_touch_points, (), { return navigator.maxTouchPoints | 0; });
// clang-format on

namespace eng {

namespace {

const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;

/// Our mouse button (0 left, 1 right, 2 middle) for MouseEvent.button (0 left, 1 middle,
/// 2 right); -1 for the others (back, forward).
int MouseButtonIndex(unsigned short domButton) {
  switch (domButton) {
    case 0:
      return 0;
    case 1:
      return 2;
    case 2:
      return 1;
    default:
      return -1;
  }
}

bool IsFunctionKey(KeyCode key) {
  return key >= KeyCode::kF1 && key <= KeyCode::kF12;
}

}  // namespace

WebDeviceSource::WebDeviceSource(const WebCanvas& canvas) : canvas_(canvas) {
  const char* target = WebCanvas::kSelector;
  emscripten_set_keydown_callback(kWindow, this, EM_TRUE, &OnKey);
  emscripten_set_keyup_callback(kWindow, this, EM_TRUE, &OnKey);
  emscripten_set_mousedown_callback(target, this, EM_TRUE, &OnMouse);
  // A button let go off the canvas (outside the window, after a drag) still comes up; the
  // canvas covers the window from its top left, so window and canvas positions agree.
  emscripten_set_mouseup_callback(kWindow, this, EM_TRUE, &OnMouse);
  emscripten_set_mousemove_callback(target, this, EM_TRUE, &OnMouse);
  emscripten_set_wheel_callback(target, this, EM_TRUE, &OnWheel);
  emscripten_set_touchstart_callback(target, this, EM_TRUE, &OnTouch);
  emscripten_set_touchmove_callback(target, this, EM_TRUE, &OnTouch);
  emscripten_set_touchend_callback(target, this, EM_TRUE, &OnTouch);
  emscripten_set_touchcancel_callback(target, this, EM_TRUE, &OnTouch);
  touchScreen_ = orbel_web_max_touch_points() > 0;
}

WebDeviceSource::~WebDeviceSource() {
  const char* target = WebCanvas::kSelector;
  emscripten_set_keydown_callback(kWindow, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(kWindow, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(kWindow, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_wheel_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
}

void WebDeviceSource::Poll(DeviceFrame& frame) {
  PollGamepads();
  // The canvas follows the page before each frame (see WebCanvas::FitToPage); the UI is laid
  // out for the size it draws at this frame.
  const CanvasSize& size = canvas_.size();
  if (!sizeReported_ || size.width != reportedWidth_ || size.height != reportedHeight_) {
    sizeReported_ = true;
    reportedWidth_ = size.width;
    reportedHeight_ = size.height;
    // A CSS pixel is a 96th of an inch by definition.
    Push(ScreenEvent{size.width, size.height, static_cast<float>(96.0 * size.pixelRatio)});
  }
  for (DeviceEvent& event : pending_)
    frame.events.push_back(std::move(event));
  pending_.clear();
}

bool WebDeviceSource::hasTouchScreen() const {
  return touchScreen_;
}

void WebDeviceSource::LoseFocus() {
  fingers_.Clear();
  Push(FocusLostEvent{});
}

void WebDeviceSource::Gestured(Gesture gesture) {
  lastInputWasTouch_ = gesture == Gesture::kTouch;
  if (gestureHandler_)
    gestureHandler_(gesture);
}

float WebDeviceSource::PixelRatio() const {
  return static_cast<float>(canvas_.size().pixelRatio);
}

glm::vec2 WebDeviceSource::ToDrawing(double cssX, double cssY) const {
  const CanvasSize& size = canvas_.size();
  const float ratio = PixelRatio();
  return {static_cast<float>(cssX) * ratio,
          static_cast<float>(size.height) - static_cast<float>(cssY) * ratio};
}

int WebDeviceSource::OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
  auto& source = *static_cast<WebDeviceSource*>(self);
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  const KeyCode key = dom::KeyFromCode(event->code);
  const std::string_view typed =
      down ? dom::TypedText(event->key, event->ctrlKey, event->altKey, event->metaKey)
           : std::string_view();
  // Held keys repeat; the devices want the first press only. Typing repeats, as on the desktop.
  if (key != KeyCode::kNone && event->repeat == EM_FALSE)
    source.Push(KeyEvent{key, down});
  if (!typed.empty())
    source.Push(TextEvent{std::string(typed)});
  // Escape is the browser's key for letting go of the pointer and of fullscreen, and no
  // gesture to it; taking the pointer back on it would undo what the player asked for.
  if (down && event->repeat == EM_FALSE && key != KeyCode::kEscape)
    source.Gestured(Gesture::kKey);
  // The page keeps the keys it plays with (arrows and space would scroll, Tab would move the
  // focus, Backspace once went back a page) but leaves the browser its own: the F-keys and
  // anything with Control, Alt or Meta.
  const bool shortcut = event->ctrlKey || event->altKey || event->metaKey;
  const bool used = (key != KeyCode::kNone && !IsFunctionKey(key)) || !typed.empty();
  return used && !shortcut ? EM_TRUE : EM_FALSE;
}

int WebDeviceSource::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
  auto& source = *static_cast<WebDeviceSource*>(self);
  const glm::vec2 position =
      source.ToDrawing(static_cast<double>(event->targetX), static_cast<double>(event->targetY));
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    // While the pointer is locked the position holds still and only the motion counts.
    const float ratio = source.PixelRatio();
    const glm::vec2 delta(static_cast<float>(event->movementX) * ratio,
                          -static_cast<float>(event->movementY) * ratio);
    source.Push(MouseMotionEvent{position, delta});
    source.lastInputWasTouch_ = false;
    return EM_FALSE;
  }
  const int button = MouseButtonIndex(event->button);
  if (button < 0)
    return EM_FALSE;
  // The press happens where the button says, which may be ahead of the last motion.
  source.Push(MouseMotionEvent{position, glm::vec2(0.0f)});
  source.Push(KeyEvent{MouseButtonKey(button), type == EMSCRIPTEN_EVENT_MOUSEDOWN});
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
    source.Gestured(Gesture::kMouse);
  // No text selection or drag of the canvas image.
  return EM_TRUE;
}

int WebDeviceSource::OnWheel(int, const EmscriptenWheelEvent* event, void* self) {
  auto& source = *static_cast<WebDeviceSource*>(self);
  source.Push(MouseWheelEvent{glm::vec2(-dom::WheelNotches(event->deltaX, event->deltaMode),
                                        dom::WheelNotches(event->deltaY, event->deltaMode))});
  return EM_TRUE;  // the page does not scroll or zoom under the game
}

int WebDeviceSource::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
  auto& source = *static_cast<WebDeviceSource*>(self);
  source.touchScreen_ = true;
  const int count = std::clamp(event->numTouches, 0, 32);
  for (int i = 0; i < count; ++i) {
    const EmscriptenTouchPoint& point = event->touches[i];
    if (point.isChanged == EM_FALSE)
      continue;
    const glm::vec2 position =
        source.ToDrawing(static_cast<double>(point.targetX), static_cast<double>(point.targetY));
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        source.Push(
            TouchEvent{source.fingers_.Add(point.identifier), position, TouchAction::kDown});
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        if (const int id = source.fingers_.Find(point.identifier); id >= 0)
          source.Push(TouchEvent{id, position, TouchAction::kMove});
        break;
      case EMSCRIPTEN_EVENT_TOUCHEND:
        if (const int id = source.fingers_.Remove(point.identifier); id >= 0)
          source.Push(TouchEvent{id, position, TouchAction::kUp});
        break;
      default:
        if (const int id = source.fingers_.Remove(point.identifier); id >= 0)
          source.Push(TouchEvent{id, position, TouchAction::kCancel});
        break;
    }
  }
  if (type == EMSCRIPTEN_EVENT_TOUCHEND)
    source.Gestured(Gesture::kTouch);
  else
    source.lastInputWasTouch_ = true;
  // No scrolling, pinch zoom, long-press menu or mouse events made up from the touches.
  return EM_TRUE;
}

void WebDeviceSource::PollGamepads() {
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS)
    return;  // no Gamepad API here
  std::array<bool, kKeyCodeCount> buttons{};
  std::array<float, static_cast<size_t>(GamepadAxis::kCount)> axes{};
  bool connected = false;
  const int pads = emscripten_get_num_gamepads();
  for (int pad = 0; pad < pads; ++pad) {
    EmscriptenGamepadEvent state;
    if (emscripten_get_gamepad_status(pad, &state) != EMSCRIPTEN_RESULT_SUCCESS ||
        state.connected == EM_FALSE) {
      continue;
    }
    connected = true;
    const int buttonCount = std::clamp(state.numButtons, 0, 64);
    for (int b = 0; b < buttonCount; ++b) {
      const KeyCode key = dom::GamepadButtonKey(b);
      if (key != KeyCode::kNone && state.digitalButton[b] == EM_TRUE)
        buttons[static_cast<size_t>(key)] = true;
    }
    const auto stronger = [&axes](GamepadAxis axis, float value) {
      float& current = axes[static_cast<size_t>(axis)];
      if (std::abs(value) > std::abs(current))
        current = value;
    };
    const int axisCount = std::clamp(state.numAxes, 0, 64);
    for (int a = 0; a < axisCount; ++a) {
      const GamepadAxis axis = dom::GamepadStickAxis(a);
      if (axis != GamepadAxis::kCount)
        stronger(axis, dom::StickValue(axis, state.axis[a]));
    }
    if (buttonCount > dom::kRightTriggerButton) {
      stronger(
          GamepadAxis::kLeftTrigger,
          static_cast<float>(std::clamp(state.analogButton[dom::kLeftTriggerButton], 0.0, 1.0)));
      stronger(
          GamepadAxis::kRightTrigger,
          static_cast<float>(std::clamp(state.analogButton[dom::kRightTriggerButton], 0.0, 1.0)));
    }
  }

  if (connected != padConnected_) {
    log::Info("Gamepad {}", connected ? "connected" : "disconnected");
    padConnected_ = connected;
    Push(GamepadConnectionEvent{connected});
    // The devices let go of everything on a disconnection; so does the record here.
    if (!connected) {
      padButtons_.fill(false);
      padAxes_.fill(0.0f);
    }
  }
  if (!connected)
    return;
  for (size_t k = 0; k < buttons.size(); ++k) {
    if (buttons[k] != padButtons_[k]) {
      padButtons_[k] = buttons[k];
      Push(KeyEvent{static_cast<KeyCode>(k), buttons[k]});
    }
  }
  for (size_t a = 0; a < axes.size(); ++a) {
    if (axes[a] != padAxes_[a]) {
      padAxes_[a] = axes[a];
      Push(GamepadAxisEvent{static_cast<GamepadAxis>(a), axes[a]});
    }
  }
}

}  // namespace eng
