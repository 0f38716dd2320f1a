#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/ui/EventHandlers.h"
#include "input/InputManager.h"

namespace orbel {

/// Turns drag events on its own rectangle into axis values: each drag event writes its movement
/// [pixels x `sens`], and the axes go back to 0 at the end of every frame, so a value lives from
/// its drag event to the end of that frame. Signs as `SwipeLook`'s: a swipe to the right gives a
/// negative horizontal value, a swipe upward a positive vertical one.
class SwipeInput : public eng::Component,
                   public eng::Inspectable,
                   public eng::IPointerDownHandler,
                   public eng::IDragHandler,
                   public eng::IPointerUpHandler {
 public:
  enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

  /// Scale applied to the pixel delta.
  float sens = 1.0f;
  AxisOption axesToUse = AxisOption::Both;
  bool invertX = false;
  bool invertY = false;
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";
  bool m_UseX = false;
  bool m_UseY = false;
  std::optional<InputManager::Axis> m_HorizontalVirtualAxis;
  std::optional<InputManager::Axis> m_VerticalVirtualAxis;

  /// Makes the handles of the used axes (registering their names). Runs on every enable.
  void CreateVirtualAxes();

  /// Takes the press so that the drag and the release come here; does nothing else.
  void OnPointerDown(eng::PointerEventData& eventData) override;
  /// Writes the event's movement since the previous drag event.
  void OnDrag(eng::PointerEventData& eventData) override;
  /// A swipe counts from its first pixel.
  bool UseDragThreshold() const override { return false; }
  void OnPointerUp(eng::PointerEventData& eventData) override;

  void UpdateVirtualAxes(float dx, float dy);
  /// Flips `invertX`; the argument is ignored.
  void ToogleInvertX(bool ignored);
  /// Flips `invertY`; the argument is ignored.
  void ToogleInvertY(bool ignored);

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Awake() override;
  void OnEnable() override;
};

}  // namespace orbel
