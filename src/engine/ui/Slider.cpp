/*
 * Turns a pointer position into a value and the value into anchors. Pressing and dragging both run
 * through SetFromPointer, SetNormalizedValue and SetValue, where the number is constrained, shown
 * and, if it changed, announced. The stored number is constrained again on each read, so a range
 * edited later takes effect without a call.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

bool Reversed(SliderDirection d) {
  return d == SliderDirection::kRightToLeft || d == SliderDirection::kTopToBottom;
}

int AxisOf(SliderDirection d) {
  return d == SliderDirection::kLeftToRight || d == SliderDirection::kRightToLeft ? 0 : 1;
}

}  // namespace

float Slider::Constrain(float v) const {
  // The ends may be given in either order, but std::clamp needs the lower one first.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers)
    v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  const float before = value();
  value_ = Constrain(v);
  // Fill and handle move before the handlers run, so a handler finds them at the new place.
  UpdateVisuals();
  if (value_ != before)
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Constrain(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // Equal ends would divide by zero below.
  if (maxValue == minValue)
    return 0.0f;
  // Also works for swapped ends: from 10 to 0, the value 4 gives (4 - 10) / (0 - 10) = 0.6.
  return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue));
}

void Slider::UpdateVisuals() {
  const int axis = AxisOf(direction);
  const float t = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    glm::vec2 lo(0.0f);
    glm::vec2 hi(1.0f);
    auto* image = fill->gameObject().GetComponent<Image>();
    if (image != nullptr && image->type == ImageType::kFilled) {
      image->fillAmount = t;  // a filled image shows the value itself and keeps its rectangle
    } else if (Reversed(direction)) {
      // The fill grows from the far end: right to left, t = 0.3 gives x anchors 0.7 to 1 instead
      // of 0 to 0.3.
      lo[axis] = 1.0f - t;
    } else {
      hi[axis] = t;
    }
    fill->anchorMin = lo;
    fill->anchorMax = hi;
  }
  if (RectTransform* handle = handleRect.get()) {
    glm::vec2 lo(0.0f);
    glm::vec2 hi(1.0f);
    lo[axis] = hi[axis] = Reversed(direction) ? 1.0f - t : t;
    handle->anchorMin = lo;
    handle->anchorMax = hi;
  }
}

void Slider::Start() {
  UpdateVisuals();
}

// Range and direction are plain fields a script may change at any time.
void Slider::LateUpdate() {
  UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (IsInteractable())
    SetFromPointer(eventData.position);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (IsInteractable())
    SetFromPointer(eventData.position);
}

void Slider::SetFromPointer(const glm::vec2& screenPoint) {
  const RectTransform* r = rectTransform();
  if (r == nullptr)
    return;
  const Rect area = r->worldRect();
  const int axis = AxisOf(direction);
  const float length = area.size()[axis];
  if (length <= 0.0f)
    return;
  // A point past either end counts as that end. For an area starting at x = 100 and 200 long, a
  // pointer at 150 gives 0.25, or 0.75 when reversed.
  float t = std::clamp((screenPoint[axis] - area.min()[axis]) / length, 0.0f, 1.0f);
  if (Reversed(direction))
    t = 1.0f - t;
  SetNormalizedValue(t);
}

}  // namespace eng
