#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/DeviceFrame.h"
#include "engine/platform/DeviceSource.h"

namespace eng {

/// The device source of a headless run: a script or a test calls these between frames and the
/// next frame sees the events, in call order. Holding a key takes one call to press and one to
/// release; everything in between reads as held.
class HeadlessDeviceSource : public DeviceSource {
 public:
  void Poll(DeviceFrame& frame) override;

  // Keys and buttons.
  void PressKey(KeyCode key) { Push(KeyEvent{key, true}); }
  void ReleaseKey(KeyCode key) { Push(KeyEvent{key, false}); }
  /// 0 left, 1 right, 2 middle.
  void PressMouseButton(int button) { Push(KeyEvent{MouseButtonKey(button), true}); }
  void ReleaseMouseButton(int button) { Push(KeyEvent{MouseButtonKey(button), false}); }

  // Mouse. [pixels], bottom-left origin.
  void MoveMouseTo(glm::vec2 position);
  void MoveMouseBy(glm::vec2 delta);
  void Scroll(glm::vec2 delta) { Push(MouseWheelEvent{delta}); }

  // Touches, by finger id. Ending or moving a finger that is not down does nothing.
  void BeginTouch(int fingerId, glm::vec2 position);
  void MoveTouch(int fingerId, glm::vec2 position);
  /// Lifts the finger where it last was.
  void EndTouch(int fingerId);
  void CancelTouch(int fingerId);

  void TypeText(std::string_view text) { Push(TextEvent{std::string(text)}); }

  /// A named device axis ("Horizontal", or any name: unknown names become axes).
  void SetAxis(std::string_view name, float value) { Push(AxisEvent{std::string(name), value}); }
  /// Connects the gamepad if it was not.
  void SetGamepadAxis(GamepadAxis axis, float value);
  void ConnectGamepad(bool connected);

  void ResizeScreen(int width, int height, float dpi = 0.0f) {
    Push(ScreenEvent{width, height, dpi});
  }
  void LoseFocus();

  /// Any other raw event.
  template <class Event>
  void Push(Event event) {
    // Built in place: moving a whole variant trips a false uninitialised warning in GCC 12.
    queued_.emplace_back(std::in_place_type<Event>, std::move(event));
  }
  void Push(DeviceEvent event);

  glm::vec2 mousePosition() const { return mouse_; }

 private:
  std::vector<DeviceEvent> queued_;
  glm::vec2 mouse_{0.0f};
  std::map<int, glm::vec2> fingers_;  // fingers down, for EndTouch's position
  bool gamepadConnected_ = false;
};

}  // namespace eng
