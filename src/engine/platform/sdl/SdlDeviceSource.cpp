/*
 * Turns SDL's event queue into the engine's device events, in the order SDL delivers them. Poll
 * drains the queue, shows each raw event to the handler if one is set, lets Translate append the
 * matching engine events, and last compares the drawable size with the one it reported before.
 * Positions leave here in drawable pixels with the origin at the bottom left, whatever units SDL
 * used. Open controllers, fingers that are down and the last reported size are kept from one poll
 * to the next.
 */
#include "engine/platform/sdl/SdlDeviceSource.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/GamepadStick.h"

namespace eng {

namespace {

template <class Event>
void Add(DeviceFrame& frame, Event event) {
  // Built in place: moving a whole variant trips a false uninitialised warning in GCC 12.
  frame.events.emplace_back(std::in_place_type<Event>, std::move(event));
}

// Works only over runs that SDL and KeyCode list in the same order without gaps, such as the
// letters.
KeyCode Offset(KeyCode first, int steps) {
  return static_cast<KeyCode>(static_cast<int>(first) + steps);
}

// SDL numbers the middle button 2 and the right one 3, while the engine has right as 1 and middle
// as 2, so the number cannot be passed through. Other buttons give -1, which the caller drops.
int MouseButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// kCount stands for "no such axis" and must be filtered out before an event is made.
GamepadAxis AxisFromController(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return GamepadAxis::kLeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return GamepadAxis::kLeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return GamepadAxis::kRightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return GamepadAxis::kRightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return GamepadAxis::kLeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return GamepadAxis::kRightTrigger;
    default:
      return GamepadAxis::kCount;
  }
}

}  // namespace

SdlDeviceSource::SdlDeviceSource(SDL_Window* window, bool mouseAsTouch)
    : window_(window), mouseAsTouch_(mouseAsTouch) {}

// Each map entry stands for one successful open, so one close per entry balances SDL's count. The
// window is left alone.
SdlDeviceSource::~SdlDeviceSource() {
  for (auto& [id, controller] : controllers_)
    SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
}

void SdlDeviceSource::Poll(DeviceFrame& frame) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    // The handler sees every raw event, also those Translate ignores, and cannot stop the
    // translation.
    if (handler_)
      handler_(event);
    Translate(event, frame);
  }
  // The devices start at the default screen size, and not every change of the drawable comes
  // with a size event (a fullscreen switch may only change SDL's idea of the window): the UI
  // is laid out for the size GL draws at this frame.
  glm::ivec2 drawable(0);
  if (window_ != nullptr)
    SDL_GL_GetDrawableSize(window_, &drawable.x, &drawable.y);
  // The flag makes the first poll report even if the size equals reportedSize_'s initial value. A
  // resize that also came as a window event is reported again here, since Translate does not
  // update reportedSize_.
  if (!sizeReported_ || drawable != reportedSize_) {
    sizeReported_ = true;
    reportedSize_ = drawable;
    Add(frame, CurrentScreen());
  }
}

void SdlDeviceSource::Translate(const SDL_Event& event, DeviceFrame& frame) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat != 0)
        break;  // held keys repeat; the devices want the first press only
      // Scancodes name the key's place, not its letter, so W/A/S/D stay in the same spot on any
      // keyboard layout. Typed characters come from SDL_TEXTINPUT instead.
      const KeyCode key = KeyFromScancode(event.key.keysym.scancode);
      if (key != KeyCode::kNone)
        Add(frame, KeyEvent{key, event.type == SDL_KEYDOWN});
      break;
    }
    case SDL_TEXTINPUT:
      Add(frame, TextEvent{event.text.text});
      break;

    case SDL_MOUSEMOTION: {
      // Mouse as touch: the mouse is a finger, and a finger that moves is a drag, never mouse
      // motion (which would also read as desktop play and hide the touch controls).
      if (event.motion.which == SDL_TOUCH_MOUSEID || mouseAsTouch_)
        break;
      // Motion is in window units with y down. With a drawable twice the window's size, xrel 5 and
      // yrel 3 become a delta of (10, -6).
      const glm::vec2 scale = PixelScale();
      // In relative mode (locked pointer) the position holds still and only the motion counts.
      const glm::vec2 delta(static_cast<float>(event.motion.xrel) * scale.x,
                            -static_cast<float>(event.motion.yrel) * scale.y);
      Add(frame, MouseMotionEvent{MouseToDrawable(static_cast<float>(event.motion.x),
                                                  static_cast<float>(event.motion.y)),
                                  delta});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also makes mouse events out of touches; the finger events below already cover those,
      // so a tap would otherwise count twice.
      if (event.button.which == SDL_TOUCH_MOUSEID)
        break;
      const int button = MouseButtonIndex(event.button.button);
      // With the mouse as touch only the left button is dropped; right and middle still arrive as
      // keys.
      if (button < 0 || (mouseAsTouch_ && button == 0))
        break;
      // The press happens where the button says, which may be ahead of the last motion.
      Add(frame, MouseMotionEvent{MouseToDrawable(static_cast<float>(event.button.x),
                                                  static_cast<float>(event.button.y)),
                                  glm::vec2(0.0f)});
      // The motion event before this has a zero delta: it places the pointer without reporting
      // movement.
      Add(frame, KeyEvent{MouseButtonKey(button), event.type == SDL_MOUSEBUTTONDOWN});
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID)
        break;
      // SDL marks reversed ("natural") scrolling as flipped; multiplying by -1 undoes it, so a
      // flipped -0.5 becomes 0.5. The precise values keep fractions of a notch.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      Add(frame, MouseWheelEvent{glm::vec2(event.wheel.preciseX, event.wheel.preciseY) * flip});
      break;
    }

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      const glm::vec2 position = TouchToDrawable(f.x, f.y);
      if (event.type == SDL_FINGERDOWN) {
        // Only a touch-down may add a finger to the table; motion and lift just look it up.
        Add(frame, TouchEvent{FingerId(f.touchId, f.fingerId, true), position, TouchAction::kDown});
        break;
      }
      const int id = FingerId(f.touchId, f.fingerId, false);
      if (id < 0)
        break;  // a finger that went down before the window had the focus
      if (event.type == SDL_FINGERMOTION) {
        Add(frame, TouchEvent{id, position, TouchAction::kMove});
      } else {
        Add(frame, TouchEvent{id, position, TouchAction::kUp});
        // Must follow the lookup of `id`. It frees the id, so the next finger down can take it,
        // even in the same poll.
        ReleaseFinger(f.touchId, f.fingerId);
      }
      break;
    }

    case SDL_CONTROLLERDEVICEADDED:
      // For an added device `which` is a device index, but for a removed one it is an instance id,
      // hence the different parameters of the two calls.
      AddController(event.cdevice.which, frame);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      RemoveController(event.cdevice.which, frame);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const KeyCode key = KeyFromControllerButton(event.cbutton.button);
      if (key != KeyCode::kNone)
        Add(frame, KeyEvent{key, event.type == SDL_CONTROLLERBUTTONDOWN});
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const GamepadAxis axis = AxisFromController(event.caxis.axis);
      if (axis != GamepadAxis::kCount)
        Add(frame, GamepadAxisEvent{axis, AxisValue(axis, event.caxis.value)});
      break;
    }

    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        // Moving to another display can change the dpi while the size stays the same, which the
        // size check in Poll would not notice.
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          Add(frame, CurrentScreen());
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // The devices cancel every touch; later lifts of those fingers mean nothing.
          fingers_.clear();
          Add(frame, FocusLostEvent{});
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

// Letters, 1 to 9 and F1 to F12 are mapped by distance from the first of their run: SDL_SCANCODE_3
// is two steps past 1, giving kAlpha3. SDL puts 0 after 9 while KeyCode puts kAlpha0 before
// kAlpha1, so 0 needs its own case. Both Enter keys give kReturn, and keys without a counterpart
// give kNone.
KeyCode SdlDeviceSource::KeyFromScancode(int scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return Offset(KeyCode::kA, scancode - SDL_SCANCODE_A);
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return Offset(KeyCode::kAlpha1, scancode - SDL_SCANCODE_1);
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    return Offset(KeyCode::kF1, scancode - SDL_SCANCODE_F1);
  switch (scancode) {
    case SDL_SCANCODE_0:
      return KeyCode::kAlpha0;
    case SDL_SCANCODE_SPACE:
      return KeyCode::kSpace;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return KeyCode::kReturn;
    case SDL_SCANCODE_ESCAPE:
      return KeyCode::kEscape;
    case SDL_SCANCODE_BACKSPACE:
      return KeyCode::kBackspace;
    case SDL_SCANCODE_TAB:
      return KeyCode::kTab;
    case SDL_SCANCODE_DELETE:
      return KeyCode::kDelete;
    case SDL_SCANCODE_LSHIFT:
      return KeyCode::kLeftShift;
    case SDL_SCANCODE_RSHIFT:
      return KeyCode::kRightShift;
    case SDL_SCANCODE_LCTRL:
      return KeyCode::kLeftControl;
    case SDL_SCANCODE_RCTRL:
      return KeyCode::kRightControl;
    case SDL_SCANCODE_LALT:
      return KeyCode::kLeftAlt;
    case SDL_SCANCODE_RALT:
      return KeyCode::kRightAlt;
    case SDL_SCANCODE_UP:
      return KeyCode::kUpArrow;
    case SDL_SCANCODE_DOWN:
      return KeyCode::kDownArrow;
    case SDL_SCANCODE_LEFT:
      return KeyCode::kLeftArrow;
    case SDL_SCANCODE_RIGHT:
      return KeyCode::kRightArrow;
    default:
      return KeyCode::kNone;
  }
}

KeyCode SdlDeviceSource::KeyFromControllerButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return KeyCode::kGamepadA;
    case SDL_CONTROLLER_BUTTON_B:
      return KeyCode::kGamepadB;
    case SDL_CONTROLLER_BUTTON_X:
      return KeyCode::kGamepadX;
    case SDL_CONTROLLER_BUTTON_Y:
      return KeyCode::kGamepadY;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return KeyCode::kGamepadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return KeyCode::kGamepadRightShoulder;
    case SDL_CONTROLLER_BUTTON_BACK:
      return KeyCode::kGamepadBack;
    case SDL_CONTROLLER_BUTTON_START:
      return KeyCode::kGamepadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return KeyCode::kGamepadLeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return KeyCode::kGamepadRightStick;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return KeyCode::kGamepadDpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return KeyCode::kGamepadDpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return KeyCode::kGamepadDpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return KeyCode::kGamepadDpadRight;
    default:
      return KeyCode::kNone;
  }
}

float SdlDeviceSource::AxisValue(GamepadAxis axis, int raw) {
  // Raw values run from -32768 to 32767, so the lowest one lands just below -1 and needs the
  // clamp.
  const float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  switch (axis) {
    case GamepadAxis::kLeftTrigger:
    case GamepadAxis::kRightTrigger:
      // Triggers skip the stick dead zone and keep to [0, 1].
      return std::max(value, 0.0f);
    default:
      break;
  }
  // A left stick pulled halfway down, raw 16384, is 0.5 here; the dead zone makes it (0.5 - 0.15)
  // / 0.85, about 0.41, and the y flip turns that into -0.41.
  return ShapeStick(axis, value);
}

// Drawable pixels per window unit, which differ on high-density displays: a 1280 x 720 window with
// a 2560 x 1440 drawable gives (2, 2).
glm::vec2 SdlDeviceSource::PixelScale() const {
  int windowW = 0;
  int windowH = 0;
  int drawW = 0;
  int drawH = 0;
  if (window_ != nullptr) {
    SDL_GetWindowSize(window_, &windowW, &windowH);
    SDL_GL_GetDrawableSize(window_, &drawW, &drawH);
  }
  // Without a window, or with a zero size, a scale of 1 avoids dividing by zero.
  if (windowW <= 0 || windowH <= 0 || drawW <= 0 || drawH <= 0)
    return glm::vec2(1.0f);
  return {static_cast<float>(drawW) / static_cast<float>(windowW),
          static_cast<float>(drawH) / static_cast<float>(windowH)};
}

// Scales first and then flips y against the drawable's height. In a 1280 x 720 window with a 2560
// x 1440 drawable, the mouse at (100, 50) becomes (200, 1340).
glm::vec2 SdlDeviceSource::MouseToDrawable(float x, float y) const {
  int drawW = 0;
  int drawH = 0;
  if (window_ != nullptr)
    SDL_GL_GetDrawableSize(window_, &drawW, &drawH);
  const glm::vec2 scale = PixelScale();
  return {x * scale.x, static_cast<float>(drawH) - y * scale.y};
}

// SDL gives touches as fractions of the window with y down, so no window size is needed: (0.25,
// 0.1) on a 2560 x 1440 drawable becomes (640, 1296).
glm::vec2 SdlDeviceSource::TouchToDrawable(float x, float y) const {
  int drawW = 0;
  int drawH = 0;
  if (window_ != nullptr)
    SDL_GL_GetDrawableSize(window_, &drawW, &drawH);
  return {x * static_cast<float>(drawW), (1.0f - y) * static_cast<float>(drawH)};
}

ScreenEvent SdlDeviceSource::CurrentScreen() const {
  ScreenEvent screen;
  if (window_ == nullptr)
    return screen;
  SDL_GL_GetDrawableSize(window_, &screen.width, &screen.height);
  float dpi = 0.0f;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // The dpi is the diagonal one. If the display is unknown or the query fails, ScreenEvent's own
  // default stays.
  if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f)
    screen.dpi = dpi;
  return screen;
}

// Gives SDL's large finger numbers small ids. A finger is known by device and number together, as
// the number alone may repeat across touch devices. A known finger gets its id back whatever `add`
// says; an unknown one gets -1 unless `add` is set.
int SdlDeviceSource::FingerId(std::int64_t touchId, std::int64_t fingerId, bool add) {
  for (const Finger& f : fingers_) {
    if (f.touchId == touchId && f.fingerId == fingerId)
      return f.id;
  }
  if (!add)
    return -1;
  // Takes the lowest free id: with 0, 1 and 2 down and 1 lifted, the next finger becomes 1. The
  // search ends because the table uses only finitely many ids.
  int id = 0;
  while (
      std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
    ++id;
  fingers_.push_back({touchId, fingerId, id});
  return id;
}

void SdlDeviceSource::ReleaseFinger(std::int64_t touchId, std::int64_t fingerId) {
  std::erase_if(fingers_,
                [&](const Finger& f) { return f.touchId == touchId && f.fingerId == fingerId; });
}

void SdlDeviceSource::AddController(int deviceIndex, DeviceFrame& frame) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) {
    log::Warning("Game controller {} could not be opened: {}", deviceIndex, SDL_GetError());
    return;
  }
  // Device indexes shift as pads come and go, so the map is keyed by the instance id, which stays
  // with the device while it is connected.
  const int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (controllers_.contains(instance)) {
    SDL_GameControllerClose(controller);  // opened twice; SDL counts the opens
    return;
  }
  const char* name = SDL_GameControllerName(controller);
  log::Info("Game controller connected: {}", name != nullptr ? name : "unnamed");
  controllers_.emplace(instance, controller);
  // Pads are not told apart in the events: they act as one gamepad, which connects with the first.
  if (controllers_.size() == 1)
    Add(frame, GamepadConnectionEvent{true});
}

void SdlDeviceSource::RemoveController(int instanceId, DeviceFrame& frame) {
  // Removal is also reported for devices that were never opened here; those are ignored.
  const auto it = controllers_.find(instanceId);
  if (it == controllers_.end())
    return;
  SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
  controllers_.erase(it);
  log::Info("Game controller disconnected");
  // While another pad is still open the gamepad stays connected, so removing one of two sends
  // nothing.
  if (controllers_.empty())
    Add(frame, GamepadConnectionEvent{false});
}

}  // namespace eng

namespace eng {

// Asks SDL on each call, so the answer can change while the program runs; with the mouse as touch
// it is true even without touch hardware.
bool SdlDeviceSource::hasTouchScreen() const {
  return mouseAsTouch_ || SDL_GetNumTouchDevices() > 0;
}

}  // namespace eng
