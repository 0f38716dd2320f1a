#pragma once

#include <vector>

#include "engine/platform/Screen.h"
#include "engine/ui/PointerSample.h"

namespace eng {

class Devices;
class EventSystem;

/// Turns this frame's devices into UI input: every touch and the mouse's left button become
/// pointers, typed text and Return/Backspace go to the focused input field, and the screen
/// size reaches the canvases when it changes. The event system runs it at the start of its frame.
class DeviceInputFeed {
 public:
  /// Touch pointers keep their finger ids; the mouse is `EventSystem::kMousePointerId`.
  static std::vector<PointerSample> Pointers(const Devices& devices);
  void Feed(const Devices& devices, EventSystem& ui);

 private:
  int lastWidth_ = Screen{}.width;    // the size last handed on (both start at the defaults), so a
  int lastHeight_ = Screen{}.height;  // size set directly stays until the devices report another
};

}  // namespace eng
