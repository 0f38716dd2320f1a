#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class RectTransform;

enum class ScrollbarDirection { kLeftToRight, kRightToLeft, kBottomToTop, kTopToBottom };

/// A handle of length `size` sliding along the bar; `value` 0 puts it at the start end, 1 at
/// the far end. Pressing or dragging centres the handle on the pointer.
class Scrollbar : public Selectable, public IDragHandler {
 public:
  ScrollbarDirection direction = ScrollbarDirection::kLeftToRight;
  /// [0..1] the handle's length as a part of the bar.
  float size = 0.2f;
  /// More than 1 snaps the value to that many evenly spaced positions; 0 or 1 does not snap.
  int numberOfSteps = 0;
  /// Its anchors are set to show the handle; may be null.
  Ref<RectTransform> handleRect;
  /// Called with the new value whenever it changes.
  UiEvent<float> onValueChanged;

  /// [0..1]
  float value() const { return Constrain(value_); }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);

  void UpdateVisuals();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  bool UseDragThreshold() const override { return false; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  float Constrain(float v) const;
  void SetFromPointer(const glm::vec2& screenPoint);

  float value_ = 0.0f;
};

}  // namespace eng
