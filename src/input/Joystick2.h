#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "input/InputManager.h"

namespace eng {
class RectTransform;
}

namespace orbel {

/// The floating on-screen stick that drives walking. Sits on the stick area's rectangle: a touch
/// anywhere in the area brings the ring (`border`) and the knob (`joystick`) under the finger,
/// dragging moves the knob inside a circle of radius `MovementRange`, and the drag along each
/// screen axis becomes [-`sens`, +`sens`] on the fed virtual axes. Releasing writes 0.
///
/// The ring and the knob are expected to be children of the stick area. While no finger holds
/// the stick, a device axis of the same name (keyboard, gamepad) drives the virtual axis; a
/// non-zero device axis also wins over a held drag, for as long as it reads non-zero.
class Joystick2 : public eng::Component,
                  public eng::Inspectable,
                  public eng::IPointerDownHandler,
                  public eng::IDragHandler,
                  public eng::IPointerUpHandler {
 public:
  enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };
  /// How the knob size is chosen when the stick first runs. (`auto_` carries a trailing
  /// underscore only because `auto` is a keyword.)
  enum class Size {
    current = 0,  ///< the smaller side of the knob's rectangle
    auto_ = 1,    ///< a tenth of the square root of the screen's area
    set = 2,      ///< `size` as configured
  };

  /// Output scale: full deflection writes +/-`sens`.
  float sens = 1.0f;
  /// [pixels] knob travel radius; recomputed from the size and the canvas scale at first run.
  float MovementRange = 100.0f;
  AxisOption axesToUse = AxisOption::Both;
  bool invertX = false;
  bool invertY = false;
  /// Virtual (and device) axis fed by the X output.
  std::string horizontalAxisName = "Horizontal";
  /// Virtual (and device) axis fed by the Y output.
  std::string verticalAxisName = "Vertical";
  /// [pixels] where the current touch began.
  glm::vec2 startPos{0.0f};
  bool m_UseX = false;
  bool m_UseY = false;
  /// Handles of the fed axes; empty for an output not in use.
  std::optional<InputManager::Axis> m_HorizontalVirtualAxis;
  std::optional<InputManager::Axis> m_VerticalVirtualAxis;
  /// The ring (background).
  eng::Ref<eng::RectTransform> border;
  /// The knob.
  eng::Ref<eng::RectTransform> joystick;
  /// The stick area: the rectangle on this object, taken at first run.
  eng::Ref<eng::RectTransform> rt;
  Size sizeType = Size::current;
  /// [canvas units] knob size; the ring is twice as large.
  float size = 100.0f;
  /// [canvas units] rest positions (anchored) of the knob and the ring.
  glm::vec2 joystickPos{0.0f};
  glm::vec2 borderPos{0.0f};
  /// Show ring and knob only while touched.
  bool hide = false;
  /// Put ring and knob back at their rest positions on release.
  bool returnPos = true;
  /// [pixels per canvas unit] scale factor of the enclosing canvas.
  float scale = 1.0f;
  /// [pixels] the stick area's lower-left corner on the screen (z = 0).
  glm::vec3 origin{0.0f};
  bool horizontalAxisExists = false;
  bool verticalAxisExists = false;
  /// A finger currently holds the stick.
  bool pointerDown = false;

  /// Makes the handles of the used outputs (registering their names). Runs on every enable.
  void CreateVirtualAxes();

  void OnPointerDown(eng::PointerEventData& eventData) override;
  void OnDrag(eng::PointerEventData& eventData) override;
  /// A stick follows every pixel, from the first movement on.
  bool UseDragThreshold() const override { return false; }
  void OnPointerUp(eng::PointerEventData& eventData) override;

  /// Flips `invertX`; the argument is ignored (a settings toggle passes its own state).
  void ToogleInvertX(bool ignored);
  /// Flips `invertY`; the argument is ignored.
  void ToogleInvertY(bool ignored);
  /// Whether the platform knows a device axis of that name.
  bool AxisExists(std::string_view name) const;

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  /// Writes one output through its handle, if that output has one.
  static void Write(const std::optional<InputManager::Axis>& axis, float value);
  /// Moves a rectangle's pivot on the screen by -`origin`.
  void ShiftByOrigin(eng::RectTransform& r) const;
  /// The device fallback for one output; see `Update`.
  void DeviceFallback(const std::optional<InputManager::Axis>& axis, std::string_view deviceAxis,
                      bool deviceAxisExists, bool invert, float dragValue, bool& overridden);

  // The outputs of the last drag event, and whether a device axis has written over them since;
  // a device axis that returns to 0 while the stick is held hands the axis back to the drag.
  float dragX_ = 0.0f;
  float dragY_ = 0.0f;
  bool deviceOverridesX_ = false;
  bool deviceOverridesY_ = false;
};

}  // namespace orbel
