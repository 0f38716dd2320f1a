#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace orbel {

/// A virtual axis driven by a pair of on-screen buttons, springing back to rest while neither
/// is held. The driving widget has `sens` >= 0 and names its two partners (it may be its own
/// `positive`); a widget with a negative `sens` only reports whether a finger is on it.
///
/// For an axis that goes up and down: the raising widget has `sens` 1, `positive` itself and
/// `negative` the lowering widget, which has `sens` -1; both carry the same `axisName`.
class AxisControllerUIButton : public eng::Component,
                               public eng::Inspectable,
                               public eng::IPointerDownHandler,
                               public eng::IPointerUpHandler {
 public:
  /// The virtual axis fed; without one the component removes itself at start.
  std::string axisName;
  /// Lowest (x) and highest (y) value.
  glm::vec2 range{-1.0f, 1.0f};
  /// [axis units/s] change while this button drives; negative marks a passive partner.
  float sens = 1.0f;
  /// Spring back: idle frames multiply `val` by 1 / (grav^2 + 1).
  float grav = 1.0f;
  /// The current value.
  float val = 0.0f;
  /// A finger is on this button.
  bool pressed = false;
  /// Raises (or lowers, by its own sign) with its own `sens` while pressed.
  eng::Ref<AxisControllerUIButton> positive;
  /// Drives with its own `sens` while pressed and `positive` is not.
  eng::Ref<AxisControllerUIButton> negative;

  void OnPointerDown(eng::PointerEventData& eventData) override;
  void OnPointerUp(eng::PointerEventData& eventData) override;

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;
};

}  // namespace orbel
