/*
 * Drives one or two virtual axes from a draggable on-screen stick, or from the device axes of the
 * same names. OnEnable registers the axes, and Start sizes and anchors ring and knob and works out
 * the travel radius in pixels. A press moves both pieces under the finger, drags write the
 * deflection, and lifting the finger writes zero. Update runs beside these handlers: a non-zero
 * device axis wins over the finger, and pointerDown tells it whether it may write zero.
 */
#include "input/Joystick2.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Devices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/InspectRef.h"

namespace orbel {

namespace {

glm::vec3 Flat(const glm::vec2& v) {
  return {v.x, v.y, 0.0f};
}

// An unassigned piece is skipped, so a stick without ring or knob still works as an input.
void SetActive(const eng::Ref<eng::RectTransform>& r, bool active) {
  if (eng::RectTransform* rect = r.get())
    rect->gameObject().SetActive(active);
}

}  // namespace

// Runs at each enable, so the names are registered again if the manager was replaced in the
// meantime; for names already known it changes nothing.
void Joystick2::OnEnable() {
  CreateVirtualAxes();
}

// The two flags gate the other methods: an unused direction gets no handle here and is neither
// dragged nor updated later.
void Joystick2::CreateVirtualAxes() {
  m_UseX = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyHorizontal;
  m_UseY = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyVertical;
  if (m_UseX)
    m_HorizontalVirtualAxis.emplace(horizontalAxisName);
  if (m_UseY)
    m_VerticalVirtualAxis.emplace(verticalAxisName);
}

void Joystick2::Start() {
  // Device axes the platform knows can drive the stick's axes while no finger does.
  horizontalAxisExists = AxisExists(horizontalAxisName);
  verticalAxisExists = AxisExists(verticalAxisName);

  rt = gameObject().GetComponent<eng::RectTransform>();
  eng::RectTransform* ring = border.get();
  eng::RectTransform* knob = joystick.get();
  // Only a warning: the code below checks each piece by itself, and dragging still writes the
  // axes.
  if (ring == nullptr || knob == nullptr || !rt) {
    eng::log::Warning("Joystick2 on '{}': {} missing; the stick shows nothing", gameObject().name(),
                      !rt ? "its own RectTransform is" : "the ring or the knob is");
  }

  // Size of the knob, and so the travel radius.
  switch (sizeType) {
    case Size::current:
      // Without a knob, size keeps the value it was configured with.
      if (knob != nullptr) {
        const eng::Rect r = knob->rect();
        size = std::min(r.width, r.height);
      }
      break;
    case Size::auto_: {
      const eng::Screen& screen = engine().devices().screen();
      // A tenth of the geometric mean of the screen's sides: 1920 x 1080 gives 1440 / 10 = 144.
      size = std::sqrt(static_cast<float>(screen.width * screen.height)) / 10.0f;
      break;
    }
    case Size::set:
      break;
  }
  // Still in canvas units here; the last line of Start turns it into pixels.
  MovementRange = size;

  // Both pieces hang from the stick area's lower-left corner, so pointer positions map onto them.
  if (ring != nullptr) {
    ring->anchorMin = glm::vec2(0.0f);
    ring->anchorMax = glm::vec2(0.0f);
    // Twice the knob's size, so the ring's radius equals the knob's travel.
    ring->sizeDelta = glm::vec2(2.0f * size);
  }
  if (knob != nullptr) {
    // Re-anchoring must not move the knob from where the layout put it.
    const glm::vec2 placed = knob->position();
    knob->anchorMin = glm::vec2(0.0f);
    knob->anchorMax = glm::vec2(0.0f);
    knob->sizeDelta = glm::vec2(size);
    knob->SetPosition(placed);
    // Read after the new anchors are set, since an anchored position means something only relative
    // to its anchors. OnPointerUp puts the knob back here.
    joystickPos = knob->anchoredPosition;
  }
  // The ring shares the knob's resting place, so the two start out concentric.
  borderPos = joystickPos;
  if (ring != nullptr)
    ring->anchoredPosition = joystickPos;

  if (eng::RectTransform* area = rt.get()) {
    // In pixels: pointer positions and world positions are screen pixels.
    const glm::vec2 corner =
        area->position() - area->rect().size() * area->pivot * area->worldScale();
    // Position marks the pivot, so the pivot's share of the scaled size leads back to the corner.
    // At x 300, with width 200, pivot 0.5 and world scale 1.5, the corner lies at 300 - 150 = 150.
    origin = Flat(corner);
  }

  if (hide) {
    SetActive(border, false);
    SetActive(joystick, false);
  }

  if (const eng::Canvas* canvas = gameObject().GetComponentInParent<eng::Canvas>())
    scale = canvas->scaleFactor();
  // Must follow the sizing above, which needs canvas units, while OnDrag compares with pointer
  // pixels. A size of 144 at scale 1.5 gives a range of 216 pixels.
  MovementRange = MovementRange * scale;
}

// In pixels, so call it after the anchored position is set: it corrects that placement by the
// area's corner.
void Joystick2::ShiftByOrigin(eng::RectTransform& r) const {
  r.SetPosition(r.position() - glm::vec2(origin));
}

// The touch point becomes the stick's centre, so a press by itself gives no deflection and writes
// no axis.
void Joystick2::OnPointerDown(eng::PointerEventData& eventData) {
  startPos = eventData.position;
  SetActive(border, true);
  SetActive(joystick, true);
  for (eng::RectTransform* piece : {border.get(), joystick.get()}) {
    if (piece == nullptr)
      continue;
    // Anchored positions are in canvas units, so pixels are divided by the scale: a press at (400,
    // 300) with scale 2 gives (200, 150). That counts from the screen's corner, and the shift then
    // takes off the area's own offset.
    piece->anchoredPosition = startPos / scale;
    ShiftByOrigin(*piece);
  }
  // From here on Update no longer writes zero over the finger's value.
  pointerDown = true;
}

void Joystick2::OnDrag(eng::PointerEventData& eventData) {
  const glm::vec2 pointer = eventData.position;

  // Outputs: each axis clamped on its own (a square), so a diagonal can reach full on both.
  const float dx =
      m_UseX ? std::clamp(pointer.x - startPos.x, -MovementRange, MovementRange) : 0.0f;
  // An unused direction yields 0 here, though the knob below still follows the finger both ways.
  const float dy =
      m_UseY ? std::clamp(pointer.y - startPos.y, -MovementRange, MovementRange) : 0.0f;

  // The knob stays within a circle around the touch-down point.
  glm::vec2 d = pointer - startPos;
  const float length = glm::length(d);
  // With a range of 100, a drag of (80, 80) is about 113 long, so the knob is drawn at about
  // (70.7, 70.7) while the outputs stay 0.8 each before sens.
  if (length > MovementRange)
    d = length > 0.0f ? d * (MovementRange / length) : glm::vec2(0.0f);
  if (eng::RectTransform* knob = joystick.get()) {
    knob->anchoredPosition = (startPos + d) / scale;
    ShiftByOrigin(*knob);
  }

  // A zero travel radius (a knob of no size) gives no deflection rather than NaN.
  const auto deflection = [this](float delta) {
    // The result lies between -sens and sens, because the delta was already clamped to the range.
    return MovementRange > 0.0f ? delta / MovementRange * sens : 0.0f;
  };
  if (m_UseX) {
    // Kept besides being written, so DeviceFallback can restore it after a key press. The stored
    // value already includes sens and inversion.
    dragX_ = invertX ? -deflection(dx) : deflection(dx);
    // The finger has just written the axis itself, so there is nothing left to restore.
    deviceOverridesX_ = false;
    Write(m_HorizontalVirtualAxis, dragX_);
  }
  if (m_UseY) {
    dragY_ = invertY ? -deflection(dy) : deflection(dy);
    deviceOverridesY_ = false;
    Write(m_VerticalVirtualAxis, dragY_);
  }
}

void Joystick2::OnPointerUp(eng::PointerEventData& /*eventData*/) {
  if (hide) {
    SetActive(border, false);
    SetActive(joystick, false);
  }
  eng::RectTransform* ring = border.get();
  eng::RectTransform* knob = joystick.get();
  // Centres the knob in the ring first; without returnPos both then stay where the finger went
  // down.
  if (knob != nullptr && ring != nullptr)
    knob->anchoredPosition = ring->anchoredPosition;
  if (returnPos) {
    if (ring != nullptr)
      ring->anchoredPosition = borderPos;
    if (knob != nullptr)
      knob->anchoredPosition = joystickPos;
  }
  // Cleared so that a later press without movement cannot bring back this drag's value.
  dragX_ = 0.0f;
  dragY_ = 0.0f;
  // Written now rather than left to Update, so readers see the release at once.
  if (m_UseX)
    Write(m_HorizontalVirtualAxis, 0.0f);
  if (m_UseY)
    Write(m_VerticalVirtualAxis, 0.0f);
  pointerDown = false;
}

void Joystick2::Update() {
  if (m_UseX) {
    DeviceFallback(m_HorizontalVirtualAxis, horizontalAxisName, horizontalAxisExists, invertX,
                   dragX_, deviceOverridesX_);
  }
  if (m_UseY) {
    DeviceFallback(m_VerticalVirtualAxis, verticalAxisName, verticalAxisExists, invertY, dragY_,
                   deviceOverridesY_);
  }
}

// Chooses between device and finger for one axis. With a finger holding 0.5 and sens 1, a key
// giving 1 writes 1; on its release 0.5 is written once, and after that only drags write.
void Joystick2::DeviceFallback(const std::optional<InputManager::Axis>& axis,
                               std::string_view deviceAxis, bool deviceAxisExists, bool invert,
                               float dragValue, bool& overridden) {
  const float v = deviceAxisExists ? engine().devices().GetAxis(deviceAxis) : 0.0f;
  if (v != 0.0f) {
    Write(axis, invert ? -(sens * v) : sens * v);
    overridden = true;
  } else if (!pointerDown) {
    // Repeated every frame while nothing drives the stick, so a value another component wrote to
    // this axis earlier in the frame is replaced.
    Write(axis, 0.0f);
    overridden = false;
  } else if (overridden) {
    // The key or stick let go while a finger still holds the stick: the finger drives again.
    Write(axis, dragValue);
    overridden = false;
  }
}

// The handle is empty until OnEnable has created it for a direction in use.
void Joystick2::Write(const std::optional<InputManager::Axis>& axis, float value) {
  if (axis)
    axis->Set(value);
}

// Flips the setting whatever the argument says. A finger held still keeps its old sign until the
// next drag event, because the stored drag value is already signed.
void Joystick2::ToogleInvertX(bool /*ignored*/) {
  invertX = !invertX;
}

void Joystick2::ToogleInvertY(bool /*ignored*/) {
  invertY = !invertY;
}

// Asks about the platform's device axes, not the virtual ones in InputManager, although both go by
// the same name.
bool Joystick2::AxisExists(std::string_view name) const {
  return engine().devices().HasAxis(name);
}

void Joystick2::Inspect(eng::FieldSink& sink) const {
  sink.Field("sens", sens);
  sink.Field("MovementRange", MovementRange);
  sink.Field("axesToUse", static_cast<int>(axesToUse));
  sink.Field("invertX", invertX);
  sink.Field("invertY", invertY);
  sink.Field("horizontalAxisName", horizontalAxisName);
  sink.Field("verticalAxisName", verticalAxisName);
  sink.Field("startPos", Flat(startPos));
  sink.Field("m_UseX", m_UseX);
  sink.Field("m_UseY", m_UseY);
  // An empty string stands for a direction that has no handle.
  sink.Field("m_HorizontalVirtualAxis",
             m_HorizontalVirtualAxis ? m_HorizontalVirtualAxis->axisName() : std::string());
  sink.Field("m_VerticalVirtualAxis",
             m_VerticalVirtualAxis ? m_VerticalVirtualAxis->axisName() : std::string());
  sink.Reference("border", InspectTarget(border));
  sink.Reference("joystick", InspectTarget(joystick));
  sink.Reference("rt", InspectTarget(rt));
  sink.Field("sizeType", static_cast<int>(sizeType));
  sink.Field("size", size);
  sink.Field("joystickPos", Flat(joystickPos));
  sink.Field("borderPos", Flat(borderPos));
  sink.Field("hide", hide);
  sink.Field("returnPos", returnPos);
  sink.Field("scale", scale);
  sink.Field("origin", origin);
  sink.Field("horizontalAxisExists", horizontalAxisExists);
  sink.Field("verticalAxisExists", verticalAxisExists);
  sink.Field("pointerDown", pointerDown);
}

}  // namespace orbel
