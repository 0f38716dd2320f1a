/*
 * Keeps a scroll value in 0 to 1 and shows it by moving the handle's anchors along one axis of the
 * bar. Presses and drags become a value in SetFromPointer and go through SetValue, which updates
 * the handle before it notifies listeners.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

bool Reversed(ScrollbarDirection d) {
  return d == ScrollbarDirection::kRightToLeft || d == ScrollbarDirection::kTopToBottom;
}

int AxisOf(ScrollbarDirection d) {
  return d == ScrollbarDirection::kLeftToRight || d == ScrollbarDirection::kRightToLeft ? 0 : 1;
}

}  // namespace

float Scrollbar::Constrain(float v) const {
  v = std::clamp(v, 0.0f, 1.0f);
  if (numberOfSteps > 1) {
    const float steps = static_cast<float>(numberOfSteps - 1);
    // With 5 steps the positions are 0.25 apart: 0.6 becomes round(2.4) / 4 = 0.5.
    v = std::round(v * steps) / steps;
  }
  return v;
}

void Scrollbar::SetValue(float v) {
  const float before = value();
  value_ = Constrain(v);
  UpdateVisuals();
  if (value_ != before)
    onValueChanged.Invoke(value_);
}

void Scrollbar::SetValueWithoutNotify(float v) {
  value_ = Constrain(v);
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect.get();
  if (handle == nullptr)
    return;
  const int axis = AxisOf(direction);
  const float length = std::clamp(size, 0.0f, 1.0f);
  // The value covers only the room the handle leaves free: size 0.2 and value 0.5 give anchors 0.4
  // to 0.6.
  float start = value() * (1.0f - length);
  if (Reversed(direction))
    start = 1.0f - start - length;
  glm::vec2 lo(0.0f);
  glm::vec2 hi(1.0f);
  lo[axis] = start;
  hi[axis] = start + length;
  handle->anchorMin = lo;
  handle->anchorMax = hi;
}

void Scrollbar::Start() {
  UpdateVisuals();
}

// The public size and direction can change without a setter call, so the anchors are written again
// here.
void Scrollbar::LateUpdate() {
  UpdateVisuals();
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (IsInteractable())
    SetFromPointer(eventData.position);
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
  if (IsInteractable())
    SetFromPointer(eventData.position);
}

void Scrollbar::SetFromPointer(const glm::vec2& screenPoint) {
  const RectTransform* r = rectTransform();
  if (r == nullptr)
    return;
  const Rect bar = r->worldRect();
  const int axis = AxisOf(direction);
  const float length = bar.size()[axis];
  const float handleLength = std::clamp(size, 0.0f, 1.0f) * length;
  const float travel = length - handleLength;
  if (travel <= 0.0f)
    return;  // a handle as long as the bar cannot move
  // The handle's centre follows the pointer.
  const float along = screenPoint[axis] - bar.min()[axis] - 0.5f * handleLength;
  // On a 200 pixel bar with size 0.2 the handle is 40 and the travel 160, so a pointer 100 pixels
  // along gives 80 / 160 = 0.5.
  float t = std::clamp(along / travel, 0.0f, 1.0f);
  if (Reversed(direction))
    t = 1.0f - t;
  SetValue(t);
}

}  // namespace eng
