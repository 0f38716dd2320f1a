#include "input/AxisControllerScrollbar.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/InspectRef.h"
#include "input/InputManager.h"

namespace orbel {

void AxisControllerScrollbar::Start() {
  if (!bg)
    bg = gameObject().GetComponentInChildren<eng::Image>();
  if (eng::Image* image = bg.get())
    image->color = zeroColor;
}

void AxisControllerScrollbar::HandleInput(float value) {
  float a = 2.0f * value - 1.0f;

  // The zero band, then the rest stretched back to reach +/-1 at the ends. A band of 1 or more
  // covers everything (and would divide by zero).
  if ((-deadZone < a && a < deadZone) || deadZone >= 1.0f)
    a = 0.0f;
  else if (a > 0.0f)
    a = (a - deadZone) / (1.0f - deadZone);
  else if (a < 0.0f)
    a = (a + deadZone) / (1.0f - deadZone);

  InputManager::Instance().SetAxis(axis, a);

  if (eng::Image* image = bg.get()) {
    const float t = std::sqrt(std::fabs(a));
    const glm::vec4 full = a >= 0.0f ? glm::vec4(1.0f, 0.0f, 0.0f, zeroColor.a)
                                     : glm::vec4(0.0f, 0.0f, 1.0f, zeroColor.a);
    image->color = t * full + (1.0f - t) * zeroColor;
  }
}

void AxisControllerScrollbar::Inspect(eng::FieldSink& sink) const {
  sink.Field("axis", axis);
  sink.Reference("bg", InspectTarget(bg));
  sink.Field("zeroColor", glm::vec3(zeroColor));
  sink.Field("zeroColor.a", zeroColor.a);
  sink.Field("deadZone", deadZone);
}

}  // namespace orbel
