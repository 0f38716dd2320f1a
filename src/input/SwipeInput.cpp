#include "input/SwipeInput.h"

#include "engine/core/Engine.h"
#include "engine/ui/PointerEventData.h"

namespace orbel {

void SwipeInput::Awake() {
  // After every component's late step, so nothing that reads the axes this frame misses the
  // value; the hook only runs while this component is enabled.
  engine().AddEndOfFrameHook(eng::Ref<eng::Component>(this), [this] { UpdateVirtualAxes(0, 0); });
}

void SwipeInput::OnEnable() {
  CreateVirtualAxes();
}

void SwipeInput::CreateVirtualAxes() {
  m_UseX = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyHorizontal;
  m_UseY = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyVertical;
  if (m_UseX)
    m_HorizontalVirtualAxis.emplace(horizontalAxisName);
  if (m_UseY)
    m_VerticalVirtualAxis.emplace(verticalAxisName);
}

void SwipeInput::OnPointerDown(eng::PointerEventData& /*eventData*/) {}

void SwipeInput::OnDrag(eng::PointerEventData& eventData) {
  UpdateVirtualAxes(eventData.delta.x, eventData.delta.y);
}

void SwipeInput::OnPointerUp(eng::PointerEventData& /*eventData*/) {
  UpdateVirtualAxes(0, 0);
}

void SwipeInput::UpdateVirtualAxes(float dx, float dy) {
  // "+ 0.0f" keeps a still finger at 0 rather than -0 in dumps.
  if (m_UseX && m_HorizontalVirtualAxis)
    m_HorizontalVirtualAxis->Set((invertX ? dx * sens : -(dx * sens)) + 0.0f);
  if (m_UseY && m_VerticalVirtualAxis)
    m_VerticalVirtualAxis->Set((invertY ? -(dy * sens) : dy * sens) + 0.0f);
}

void SwipeInput::ToogleInvertX(bool /*ignored*/) {
  invertX = !invertX;
}

void SwipeInput::ToogleInvertY(bool /*ignored*/) {
  invertY = !invertY;
}

void SwipeInput::Inspect(eng::FieldSink& sink) const {
  sink.Field("sens", sens);
  sink.Field("axesToUse", static_cast<int>(axesToUse));
  sink.Field("invertX", invertX);
  sink.Field("invertY", invertY);
  sink.Field("horizontalAxisName", horizontalAxisName);
  sink.Field("verticalAxisName", verticalAxisName);
  sink.Field("m_UseX", m_UseX);
  sink.Field("m_UseY", m_UseY);
  sink.Field("m_HorizontalVirtualAxis",
             m_HorizontalVirtualAxis ? m_HorizontalVirtualAxis->axisName() : std::string());
  sink.Field("m_VerticalVirtualAxis",
             m_VerticalVirtualAxis ? m_VerticalVirtualAxis->axisName() : std::string());
}

}  // namespace orbel
