/*
 * Pointer events only set a flag on each button; the widget with a non-negative sens reads its
 * partners' flags every frame, moves val, clamps it and writes the axis.
 */
#include "input/AxisControllerUIButton.h"

#include "engine/core/Engine.h"
#include "game/InspectRef.h"
#include "input/InputManager.h"

namespace orbel {

void AxisControllerUIButton::Start() {
  if (axisName.empty()) {
    engine().Destroy(*this);
    return;
  }
  InputManager::Instance().AddAxis(axisName);
}

void AxisControllerUIButton::OnPointerDown(eng::PointerEventData& /*eventData*/) {
  pressed = true;
}

void AxisControllerUIButton::OnPointerUp(eng::PointerEventData& /*eventData*/) {
  pressed = false;
}

void AxisControllerUIButton::OnDisable() {
  // A widget switched off under a finger never hears it lift; it must not drive on forever.
  pressed = false;
}

void AxisControllerUIButton::Update() {
  // A passive partner stops here, so it never writes its own val over the shared axis.
  if (sens < 0.0f)
    return;
  const float dt = engine().time().deltaTime();
  const AxisControllerUIButton* up = positive.get();
  const AxisControllerUIButton* down = negative.get();
  // The positive partner wins when both are pressed. Each adds its own signed sens: with -1 and a
  // 0.02 s frame, the negative partner lowers val by 0.02. Idle frames with grav 1 halve it.
  if (up != nullptr && up->pressed)
    val += up->sens * dt;
  else if (down != nullptr && down->pressed)
    val += down->sens * dt;
  else
    val = val * 1.0f / (grav * grav + 1.0f);
  if (val < range.x)
    val = range.x;
  if (val > range.y)
    val = range.y;
  InputManager::Instance().SetAxis(axisName, val);
}

void AxisControllerUIButton::Inspect(eng::FieldSink& sink) const {
  sink.Field("axisName", axisName);
  sink.Field("range", glm::vec3(range, 0.0f));
  sink.Field("sens", sens);
  sink.Field("grav", grav);
  sink.Field("val", val);
  sink.Field("pressed", pressed);
  sink.Reference("positive", InspectTarget(positive));
  sink.Reference("negative", InspectTarget(negative));
}

}  // namespace orbel
