/*
 * Collects input events made up by a caller and hands them over at the next poll. The helpers each
 * queue an event, and Poll moves the queue onto the end of the frame's events, so call order is
 * kept. The pointer position, the fingers down and the gamepad state outlive a poll, to fill in
 * what later calls leave out.
 */
#include "engine/platform/HeadlessDeviceSource.h"

#include <iterator>

namespace eng {

void HeadlessDeviceSource::Poll(DeviceFrame& frame) {
  frame.events.insert(frame.events.end(), std::make_move_iterator(queued_.begin()),
                      std::make_move_iterator(queued_.end()));
  // The moved-from events still sit in the queue; without this the next poll would deliver them
  // again.
  queued_.clear();
}

void HeadlessDeviceSource::Push(DeviceEvent event) {
  queued_.push_back(std::move(event));
}

void HeadlessDeviceSource::MoveMouseTo(glm::vec2 position) {
  // Taken before mouse_ changes: from (100, 50) to (120, 50) gives (20, 0).
  const glm::vec2 delta = position - mouse_;
  mouse_ = position;
  Push(MouseMotionEvent{mouse_, delta});
}

void HeadlessDeviceSource::MoveMouseBy(glm::vec2 delta) {
  mouse_ += delta;
  Push(MouseMotionEvent{mouse_, delta});
}

void HeadlessDeviceSource::BeginTouch(int fingerId, glm::vec2 position) {
  fingers_[fingerId] = position;
  Push(TouchEvent{fingerId, position, TouchAction::kDown});
}

void HeadlessDeviceSource::MoveTouch(int fingerId, glm::vec2 position) {
  const auto it = fingers_.find(fingerId);
  if (it == fingers_.end())
    return;
  it->second = position;
  Push(TouchEvent{fingerId, position, TouchAction::kMove});
}

void HeadlessDeviceSource::EndTouch(int fingerId) {
  const auto it = fingers_.find(fingerId);
  if (it == fingers_.end())
    return;
  // Reads the stored position, so it must come before the erase.
  Push(TouchEvent{fingerId, it->second, TouchAction::kUp});
  fingers_.erase(it);
}

void HeadlessDeviceSource::CancelTouch(int fingerId) {
  const auto it = fingers_.find(fingerId);
  if (it == fingers_.end())
    return;
  Push(TouchEvent{fingerId, it->second, TouchAction::kCancel});
  fingers_.erase(it);
}

void HeadlessDeviceSource::SetGamepadAxis(GamepadAxis axis, float value) {
  // Queues the connection ahead of the axis value.
  if (!gamepadConnected_)
    ConnectGamepad(true);
  Push(GamepadAxisEvent{axis, value});
}

void HeadlessDeviceSource::ConnectGamepad(bool connected) {
  gamepadConnected_ = connected;
  Push(GamepadConnectionEvent{connected});
}

void HeadlessDeviceSource::LoseFocus() {
  // The devices cancel every touch; forget the fingers so a later EndTouch is a no-op.
  fingers_.clear();
  Push(FocusLostEvent{});
}

}  // namespace eng
