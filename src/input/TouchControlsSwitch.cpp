/*
 * Decides each frame whether the player is using touch or desktop input, and switches the controls
 * root to match. Start applies the initial mode; after that Update calls Apply only when the mode
 * changes.
 */
#include "input/TouchControlsSwitch.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Devices.h"
#include "game/InspectRef.h"

namespace orbel {

void TouchControlsSwitch::Start() {
  Apply();
}

void TouchControlsSwitch::Update() {
  const eng::Devices& devices = engine().devices();
  bool touched = false;
  for (const eng::Touch& t : devices.touches())
    touched = touched || t.phase == eng::TouchPhase::kBegan;
  // A touch that began this frame wins, then desktop input, and with neither the mode stays. A
  // finger merely resting on the screen does not count, so a key press can still hide the
  // controls.
  const bool wanted = touched ? true : DesktopInputSeen(devices) ? false : touchMode;
  if (wanted != touchMode) {
    touchMode = wanted;
    Apply();
  }
}

bool TouchControlsSwitch::DesktopInputSeen(const eng::Devices& devices) const {
  for (int k = 1; k < eng::kKeyCodeCount; ++k) {
    if (devices.GetKeyDown(static_cast<eng::KeyCode>(k)))
      return true;
  }
  if (devices.mouseDelta() != glm::vec2(0.0f) || devices.mouseScrollDelta() != glm::vec2(0.0f))
    return true;
  // The absolute value makes both directions of a stick count. Travel exactly at the threshold
  // does not.
  for (int a = 0; a < static_cast<int>(eng::GamepadAxis::kCount); ++a) {
    if (std::fabs(devices.GetGamepadAxis(static_cast<eng::GamepadAxis>(a))) > stickThreshold)
      return true;
  }
  return false;
}

void TouchControlsSwitch::Apply() {
  if (controls && controls->activeSelf() != touchMode)
    controls->SetActive(touchMode);
}

void TouchControlsSwitch::Inspect(eng::FieldSink& sink) const {
  sink.Reference("controls", InspectTarget(controls));
  sink.Field("stickThreshold", stickThreshold);
  sink.Field("touchMode", touchMode);
}

}  // namespace orbel
