/*
 * Converts one frame of device state into pointer samples and calls on the event system. `Feed`
 * hands over a changed screen size first, then queues the pointers, then delivers typed text
 * before Backspace and Return.
 */
#include "engine/ui/DeviceInputFeed.h"

#include "engine/platform/Devices.h"
#include "engine/ui/EventSystem.h"

namespace eng {

namespace {

PointerPhase FromTouch(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::kBegan:
      return PointerPhase::kDown;
    case TouchPhase::kMoved:
      return PointerPhase::kMove;
    case TouchPhase::kStationary:
      return PointerPhase::kStationary;
    case TouchPhase::kEnded:
      return PointerPhase::kUp;
    case TouchPhase::kCanceled:
      return PointerPhase::kCancel;
  }
  // Reached only by a value outside the enumerators; cancelling ends a press without a click.
  return PointerPhase::kCancel;
}

}  // namespace

std::vector<PointerSample> DeviceInputFeed::Pointers(const Devices& devices) {
  std::vector<PointerSample> samples;
  for (const Touch& t : devices.touches()) {
    samples.push_back({t.fingerId, t.position, FromTouch(t.phase)});
  }
  const glm::vec2 mouse = devices.mousePosition();
  // A click inside one frame gives both edges: press first, then release.
  if (devices.GetMouseButtonDown(0)) {
    samples.push_back({EventSystem::kMousePointerId, mouse, PointerPhase::kDown});
  }
  if (devices.GetMouseButtonUp(0)) {
    samples.push_back({EventSystem::kMousePointerId, mouse, PointerPhase::kUp});
  } else if (!devices.GetMouseButtonDown(0)) {
    // With neither edge this frame, the mouse still sends its position, held or not, so hovering
    // and drags stay current. A frame with an edge needs no move, since the edge's sample carries
    // the same position.
    samples.push_back({EventSystem::kMousePointerId, mouse, PointerPhase::kMove});
  }
  return samples;
}

void DeviceInputFeed::Feed(const Devices& devices, EventSystem& ui) {
  const Screen& screen = devices.screen();
  if (screen.width != lastWidth_ || screen.height != lastHeight_) {
    lastWidth_ = screen.width;
    lastHeight_ = screen.height;
    ui.SetScreenSize(screen.width, screen.height);
  }
  ui.SubmitPointers(Pointers(devices));
  if (!devices.inputString().empty())
    ui.TypeText(devices.inputString());
  if (devices.GetKeyDown(KeyCode::kBackspace))
    ui.Backspace();
  if (devices.GetKeyDown(KeyCode::kReturn))
    ui.SubmitKey();
}

}  // namespace eng
