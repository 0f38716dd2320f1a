#pragma once

namespace eng {

struct DeviceFrame;

/// Where device events come from: the window back end, or the headless source a script or test
/// drives. `Devices` polls its source once at the start of every frame.
class DeviceSource {
 public:
  virtual ~DeviceSource() = default;

  /// Appends the events that happened since the last poll to `frame.events`, oldest first.
  virtual void Poll(DeviceFrame& frame) = 0;
  /// Whether the machine has a touch screen (or the mouse stands in for a finger).
  virtual bool hasTouchScreen() const { return false; }
};

}  // namespace eng
