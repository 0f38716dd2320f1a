#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"
#include "engine/platform/Touch.h"
#include "input/InputManager.h"

namespace eng {
class RectTransform;
class Text;
}  // namespace eng

namespace orbel {

/// Follows one finger that touched down strictly inside `zone` and writes, every frame, how far
/// it moved since the previous frame [pixels x `sens`]. It polls the platform's touches itself,
/// so it needs no pointer events and keeps following the finger anywhere on the screen until it
/// lifts. With `horizontalAxisName` "Mouse X" it is the look control.
///
/// Sign: without inversion a swipe to the right gives a negative horizontal value and a swipe
/// upward a positive vertical one.
class SwipeLook : public eng::Component, public eng::Inspectable {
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

  /// The screen zone a new finger is picked up in; must sit on a canvas covering the screen,
  /// since touches are screen pixels.
  eng::Ref<eng::RectTransform> zone;
  /// No finger is being followed.
  bool waitingTouches = true;
  /// Optional diagnostic read-out.
  eng::Ref<eng::Text> lblInfo;
  /// The followed touch: its finger id and last position.
  eng::Touch touch;
  /// [pixels] the followed finger's position in the previous frame.
  glm::vec2 prevPos{0.0f};

  /// Makes the handles of the used axes (registering their names). Runs on every enable.
  void CreateVirtualAxes();
  /// Strictly inside the zone: a point on its border is outside. False without a zone.
  bool IsPointInZone(const glm::vec2& p) const;
  /// Starts following from `coord`.
  void PointerDown(const glm::vec2& coord);
  /// Writes a movement of `delta` pixels.
  void OnDrag(const glm::vec2& delta);
  /// Stops following: the used axes go to 0.
  void PointerUp(const glm::vec2& coord);
  void UpdateVirtualAxes(float dx, float dy);
  /// Flips `invertX`; the argument is ignored.
  void ToogleInvertX(bool ignored);
  /// Flips `invertY`; the argument is ignored.
  void ToogleInvertY(bool ignored);

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  void SetLabel(const std::string& text);
  void WriteZero();
};

}  // namespace orbel
