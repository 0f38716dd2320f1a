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
};

}  // namespace eng
