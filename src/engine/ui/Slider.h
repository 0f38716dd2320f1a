#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class RectTransform;

enum class SliderDirection { kLeftToRight, kRightToLeft, kBottomToTop, kTopToBottom };

/// A value between `minValue` and `maxValue` set by pressing or dragging along the slider's
/// rectangle. Shows the value by setting the anchors of `fillRect` (or the fill amount of a
/// filled image on it) and `handleRect`.
class Slider : public Selectable, public IDragHandler {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  /// Rounds the value to whole numbers.
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::kLeftToRight;
  /// Stretched from the minimum end to the value; may be null.
  Ref<RectTransform> fillRect;
  /// Anchored at the value; may be null.
  Ref<RectTransform> handleRect;
  /// Called with the new value whenever it changes.
  UiEvent<float> onValueChanged;

  /// The value, kept within [minValue, maxValue] (and whole with `wholeNumbers`).
  float value() const { return Constrain(value_); }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  /// [0..1] the value's place between the ends.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  /// Moves the fill and the handle to the value.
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
