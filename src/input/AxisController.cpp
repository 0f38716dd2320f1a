/*
 * Combines the held key pairs into one clamped value and writes it to the named axis every frame.
 */
#include "input/AxisController.h"

#include "engine/core/Engine.h"
#include "engine/platform/Devices.h"
#include "input/InputManager.h"

namespace orbel {

void AxisController::Start() {
  if (axisName.empty()) {
    engine().Destroy(*this);
    return;
  }
  InputManager::Instance().AddAxis(axisName);
}

void AxisController::Update() {
  const eng::Devices& devices = engine().devices();
  const float dt = engine().time().deltaTime();
  const int n = static_cast<int>(keys.size());
  // Pairs from the end: (n-2, n-1), (n-4, n-3), ... down to the one starting at 0 or 1.
  for (int first = n - 2; first >= 0; first -= 2) {
    // Five keys give pairs (3, 4) and (1, 2); fewer than two give none.
    const auto raise = keys[static_cast<size_t>(first)];
    const auto lower = keys[static_cast<size_t>(first + 1)];
    // The raising key wins when both are held. An idle pair shrinks val per frame regardless of
    // dt: grav 1 halves it, and two idle pairs leave a quarter.
    if (devices.GetKey(raise))
      val += sens * dt;
    else if (devices.GetKey(lower))
      val -= sens * dt;
    else
      val = val * 1.0f / (grav * grav + 1.0f);
    // Clamped inside the loop, so the next pair starts from a value within range.
    if (val < range.x)
      val = range.x;
    if (val > range.y)
      val = range.y;
  }
  InputManager::Instance().SetAxis(axisName, val);
}

void AxisController::Inspect(eng::FieldSink& sink) const {
  std::vector<int> keyCodes;
  keyCodes.reserve(keys.size());
  for (eng::KeyCode k : keys)
    keyCodes.push_back(static_cast<int>(k));
  sink.Field("axisName", axisName);
  sink.Field("range", glm::vec3(range, 0.0f));
  sink.Field("sens", sens);
  sink.Field("grav", grav);
  sink.Field("val", val);
  sink.Field("keys", keyCodes);
}

}  // namespace orbel
