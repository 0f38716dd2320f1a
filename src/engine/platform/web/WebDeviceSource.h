#pragma once

#include <array>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/DeviceFrame.h"
#include "engine/platform/DeviceSource.h"
#include "engine/platform/KeyCode.h"
#include "engine/platform/web/FingerIds.h"

struct EmscriptenKeyboardEvent;
struct EmscriptenMouseEvent;
struct EmscriptenWheelEvent;
struct EmscriptenTouchEvent;

namespace eng {

class WebCanvas;

/// The device source of the page: the browser's key, mouse, wheel and touch events (html5.h
/// callbacks, queued as they come) and the gamepads, sampled at every poll.
///
/// Positions become drawing pixels of the canvas with the origin at the bottom left, as on the
/// desktop. Keys go by KeyboardEvent.code (the key's place, so WASD stays WASD on any layout);
/// a press of a printable key also types its character. Several fingers are followed at once,
/// each with the lowest free small id while it is down. The gamepads of the standard layout
/// feed the one gamepad of `Devices`: a button is down while it is down on any pad, a stick
/// reads the pad that pushes it furthest.
///
/// The browser lets a page ask for pointer lock, fullscreen and sound only while it handles a
/// key press, a mouse press or a finger's lift; the gesture handler is called right then.
class WebDeviceSource : public DeviceSource {
 public:
  enum class Gesture { kKey, kMouse, kTouch };
  using GestureHandler = std::function<void(Gesture)>;

  /// Listens on the canvas (mouse, wheel, touch) and the window (keys, mouse buttons let go)
  /// from now until it goes.
  /// `canvas` gives the pixel scale and the size reported; it must outlive the source.
  explicit WebDeviceSource(const WebCanvas& canvas);
  ~WebDeviceSource() override;
  WebDeviceSource(const WebDeviceSource&) = delete;
  WebDeviceSource& operator=(const WebDeviceSource&) = delete;

  void Poll(DeviceFrame& frame) override;
  /// The browser reports touch points (navigator.maxTouchPoints), or a finger has touched.
  bool hasTouchScreen() const override;

  void SetGestureHandler(GestureHandler handler) { gestureHandler_ = std::move(handler); }
  /// The page lost the focus or was hidden: every key and finger is let go (their releases
  /// will not arrive).
  void LoseFocus();

  /// The last input came from a finger rather than the mouse or the keyboard.
  bool lastInputWasTouch() const { return lastInputWasTouch_; }

 private:
  static int OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
  static int OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
  static int OnWheel(int type, const EmscriptenWheelEvent* event, void* self);
  static int OnTouch(int type, const EmscriptenTouchEvent* event, void* self);

  template <class Event>
  void Push(Event event) {
    // Built in place: moving a whole variant trips a false uninitialised warning in GCC 12.
    pending_.emplace_back(std::in_place_type<Event>, std::move(event));
  }
  /// [drawing pixels] a point given in CSS pixels from the canvas' top left.
  glm::vec2 ToDrawing(double cssX, double cssY) const;
  float PixelRatio() const;
  void PollGamepads();
  void Gestured(Gesture gesture);

  const WebCanvas& canvas_;
  std::vector<DeviceEvent> pending_;
  GestureHandler gestureHandler_;
  FingerIds fingers_;
  bool touchScreen_ = false;
  bool lastInputWasTouch_ = false;
  bool sizeReported_ = false;
  int reportedWidth_ = 0;
  int reportedHeight_ = 0;

  // The gamepad as last reported, so only changes become events.
  bool padConnected_ = false;
  std::array<bool, kKeyCodeCount> padButtons_{};
  std::array<float, static_cast<size_t>(GamepadAxis::kCount)> padAxes_{};
};

}  // namespace eng
