/*
 * Turns the motion of one finger into values on up to two virtual axes, reading the touch list
 * once per frame. Update switches between two states held in waitingTouches: while it is set, a
 * finger is looked for in the zone; once it is clear, the stored finger id is looked up each frame
 * and the movement goes through OnDrag to UpdateVirtualAxes. The axis handles are made in
 * OnEnable, and until then writes do nothing.
 */
#include "input/SwipeLook.h"

#include <cstdio>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Devices.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/InspectRef.h"

namespace orbel {

namespace {

/// A screen point as the read-outs show it: "(12.0, 340.5)".
std::string FormatPosition(const glm::vec2& p) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f)", static_cast<double>(p.x),
                static_cast<double>(p.y));
  return buffer;
}

}  // namespace

void SwipeLook::OnEnable() {
  CreateVirtualAxes();
}

// The choice in axesToUse is turned into flags only here, so a change made while running takes
// effect at the next enable. A handle left from an earlier enable is harmless when its axis is no
// longer used, because each write tests the flag as well.
void SwipeLook::CreateVirtualAxes() {
  m_UseX = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyHorizontal;
  m_UseY = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyVertical;
  if (m_UseX)
    m_HorizontalVirtualAxis.emplace(horizontalAxisName);
  if (m_UseY)
    m_VerticalVirtualAxis.emplace(verticalAxisName);
}

void SwipeLook::Start() {
  if (!zone)
    eng::log::Warning("SwipeLook on '{}' has no zone: it never picks up a finger",
                      gameObject().name());
}

// The pivot splits the scaled size around the position. With x 100, width 200, scale 1 and pivot
// 0.25 the zone runs from 50 to 250, so 51 is inside and 50 is not.
bool SwipeLook::IsPointInZone(const glm::vec2& p) const {
  const eng::RectTransform* z = zone.get();
  if (z == nullptr)
    return false;
  const glm::vec2 pos = z->position();
  const eng::Rect r = z->rect();
  const glm::vec2 s = z->worldScale();
  const glm::vec2 pivot = z->pivot;
  return pos.x - r.width * s.x * pivot.x < p.x && p.x < pos.x + r.width * s.x * (1.0f - pivot.x) &&
         pos.y - r.height * s.y * pivot.y < p.y && p.y < pos.y + r.height * s.y * (1.0f - pivot.y);
}

void SwipeLook::Update() {
  const std::vector<eng::Touch>& touches = engine().devices().touches();

  // 1. Nothing on the screen: wait, at rest.
  if (touches.empty()) {
    SetLabel("0 touches");
    // When the followed finger lifts and no other is down, following ends here and not in
    // PointerUp, so this branch must reset the state and the axes itself.
    waitingTouches = true;
    WriteZero();
    return;
  }

  // 2. Waiting: pick up a finger inside the zone. Every match replaces the one before, so of
  // several fingers in the zone the one listed last is followed. Nothing moves this frame.
  if (waitingTouches) {
    SetLabel("Waiting touches " + std::to_string(touches.size()));
    for (const eng::Touch& t : touches) {
      if (!IsPointInZone(t.position))
        continue;
      touch = t;
      // Starting from the finger's own position keeps the first delta free of a jump: picked up at
      // x 100 and seen at 104 in the next frame, it gives 4.
      prevPos = t.position;
      waitingTouches = false;
      SetLabel("Found touch " + FormatPosition(t.position) + " " + std::to_string(t.fingerId) +
               " " + FormatPosition(touch.position) + " " + std::to_string(touch.fingerId));
    }
    return;
  }

  // 3. Following: the same finger, wherever it is now, for as long as the platform lists it.
  for (const eng::Touch& t : touches) {
    if (t.fingerId != touch.fingerId)
      continue;
    touch = t;
    // The delta must be taken before prevPos is overwritten, or it would come out as 0 every
    // frame.
    OnDrag(t.position - prevPos);
    prevPos = t.position;
    SetLabel("Found " + FormatPosition(t.position));
    return;
  }
  // Reached when the followed id is gone while other fingers are still down. One of those can be
  // picked up from the next frame on.
  PointerUp(touch.position);
}

void SwipeLook::PointerDown(const glm::vec2& coord) {
  prevPos = coord;
  waitingTouches = false;
}

void SwipeLook::OnDrag(const glm::vec2& delta) {
  UpdateVirtualAxes(delta.x, delta.y);
}

void SwipeLook::PointerUp(const glm::vec2& /*coord*/) {
  WriteZero();
  waitingTouches = true;
}

// Horizontal is negated by default and vertical is not. With sens 0.5, a delta of (10, 10) writes
// -5 and 5, or 5 and -5 with both inversions on.
void SwipeLook::UpdateVirtualAxes(float dx, float dy) {
  // "+ 0.0f" keeps a still finger at 0 rather than -0 in dumps.
  if (m_UseX && m_HorizontalVirtualAxis)
    m_HorizontalVirtualAxis->Set((invertX ? dx * sens : -(dx * sens)) + 0.0f);
  if (m_UseY && m_VerticalVirtualAxis)
    m_VerticalVirtualAxis->Set((invertY ? -(dy * sens) : dy * sens) + 0.0f);
}

void SwipeLook::WriteZero() {
  if (m_UseX && m_HorizontalVirtualAxis)
    m_HorizontalVirtualAxis->Set(0.0f);
  if (m_UseY && m_VerticalVirtualAxis)
    m_VerticalVirtualAxis->Set(0.0f);
}

void SwipeLook::SetLabel(const std::string& text) {
  if (eng::Text* label = lblInfo.get())
    label->text = text;
}

void SwipeLook::ToogleInvertX(bool /*ignored*/) {
  invertX = !invertX;
}

void SwipeLook::ToogleInvertY(bool /*ignored*/) {
  invertY = !invertY;
}

void SwipeLook::Inspect(eng::FieldSink& sink) const {
  sink.Field("sens", sens);
  sink.Field("axesToUse", static_cast<int>(axesToUse));
  sink.Field("invertX", invertX);
  sink.Field("invertY", invertY);
  sink.Field("horizontalAxisName", horizontalAxisName);
  sink.Field("verticalAxisName", verticalAxisName);
  sink.Field("m_UseX", m_UseX);
  sink.Field("m_UseY", m_UseY);
  // A handle that has not been made is reported with an empty name.
  sink.Field("m_HorizontalVirtualAxis",
             m_HorizontalVirtualAxis ? m_HorizontalVirtualAxis->axisName() : std::string());
  sink.Field("m_VerticalVirtualAxis",
             m_VerticalVirtualAxis ? m_VerticalVirtualAxis->axisName() : std::string());
  sink.Reference("zone", InspectTarget(zone));
  sink.Field("waitingTouches", waitingTouches);
  sink.Reference("lblInfo", InspectTarget(lblInfo));
  sink.Field("touch.fingerId", touch.fingerId);
  sink.Field("touch.position", glm::vec3(touch.position, 0.0f));
  sink.Field("prevPos", glm::vec3(prevPos, 0.0f));
}

}  // namespace orbel
