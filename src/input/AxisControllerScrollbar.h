#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
}

namespace orbel {

/// A virtual axis driven by a scrollbar or slider value, with a dead zone around the middle and
/// a tint on `bg` that shows the value: `zeroColor` at rest, towards red above, blue below.
/// The widget calls `HandleInput` on every value change (add it to the widget's
/// `onValueChanged`). It does not register `axis`: another control must.
class AxisControllerScrollbar : public eng::Component, public eng::Inspectable {
 public:
  /// The virtual axis fed.
  std::string axis;
  /// Tinted by the value; left empty, the first image on this object or below it at start.
  eng::Ref<eng::Image> bg;
  /// [0..1] RGBA tint at value 0.
  glm::vec4 zeroColor{1.0f, 1.0f, 1.0f, 1.0f};
  /// [0..1) half-width of the zero band on the -1..1 scale.
  float deadZone = 0.0f;

  /// `value` [0..1] is the widget's; writes it to the axis on the -1..1 scale.
  void HandleInput(float value);

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
};

}  // namespace orbel
