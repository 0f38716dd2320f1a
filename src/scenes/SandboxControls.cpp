/*
 * Runs once per Update: device axes and keys are copied to the virtual input by name, then slot
 * keys and the pointer lock go to the controller, if there is one. written_ carries each axis
 * value over to the next update.
 */
#include "scenes/SandboxControls.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/platform/Devices.h"
#include "engine/platform/KeyCode.h"
#include "game/GameControllerScript.h"
#include "game/InspectRef.h"
#include "input/InputManager.h"

namespace orbel {

namespace {

constexpr std::array<const char*, 3> kAxes{"Horizontal", "Vertical", "Mouse X"};

constexpr std::array<std::pair<eng::KeyCode, const char*>, 7> kButtons{{
    {eng::KeyCode::kE, "Action"},
    {eng::KeyCode::kF, "Use"},
    {eng::KeyCode::kLeftShift, "Run"},
    {eng::KeyCode::kC, "Look Behind"},
    {eng::KeyCode::kSpace, "Jump"},
    {eng::KeyCode::kP, "Pause"},
    {eng::KeyCode::kQ, "Quit"},
}};

constexpr std::array<eng::KeyCode, 3> kSlotKeys{eng::KeyCode::kAlpha1, eng::KeyCode::kAlpha2,
                                                eng::KeyCode::kAlpha3};

}  // namespace

void SandboxControls::Update() {
  eng::Devices& devices = engine().devices();
  InputManager& input = InputManager::Instance();

  for (std::size_t i = 0; i < kAxes.size(); ++i) {
    float value = devices.GetAxis(kAxes[i]);
    // Index 2 is "Mouse X", so the order of kAxes matters here.
    if (i == 2)
      value *= mouseDegreesPerUnit;
    // A held axis is written on every update, but a zero only once: 0.5, 0, 0 writes 0.5 and 0,
    // then leaves the axis to others.
    if (value != 0.0f || written_[i] != 0.0f)
      input.SetAxis(kAxes[i], value);
    written_[i] = value;
  }
  for (const auto& [key, name] : kButtons) {
    if (devices.GetKeyDown(key))
      input.SetButton(name, true);
    else if (devices.GetKeyUp(key))
      input.SetButton(name, false);
  }
  if (!gc)
    return;
  for (std::size_t i = 0; i < kSlotKeys.size(); ++i) {
    if (devices.GetKeyDown(kSlotKeys[i]))
      gc->SelectSlot(static_cast<int>(i));
  }
  // The controller frees the pointer for the quiz; a click takes it back once play goes on.
  eng::Cursor& cursor = devices.cursor();
  // Both tests are needed: a click while the pointer is already locked, or while the controller
  // wants it free, changes nothing here.
  if (gc->mouseLocked && cursor.lockState != eng::CursorLockMode::kLocked &&
      devices.GetMouseButtonDown(0)) {
    cursor.lockState = eng::CursorLockMode::kLocked;
    cursor.visible = false;
  }
}

void SandboxControls::Inspect(eng::FieldSink& sink) const {
  sink.Reference("gc", InspectTarget(gc));
  sink.Field("mouseDegreesPerUnit", mouseDegreesPerUnit);
}

}  // namespace orbel
