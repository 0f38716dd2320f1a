#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace orbel {

class GameControllerScript;

/// Keyboard and mouse for the sandbox until the on-screen controls exist: the device axes
/// "Horizontal", "Vertical" (WASD, arrows) and "Mouse X" feed the virtual axes of the same
/// names; E is "Action", F "Use", Left Shift "Run", C "Look Behind", Space "Jump", P "Pause",
/// Q "Quit"; 1, 2, 3 select an item slot. A click locks the pointer while the game wants it.
///
/// It writes only what the devices change (an axis that moves or comes back to rest, a key
/// that goes down or up), so scripts and tests that drive the virtual input directly are left
/// alone.
class SandboxControls : public eng::Component, public eng::Inspectable {
 public:
  eng::Ref<GameControllerScript> gc;
  /// [degrees per pixel of mouse motion, before the player's own sensitivity]
  float mouseDegreesPerUnit = 2.0f;

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Update() override;

 private:
  std::array<float, 3> written_{};  // last value written to each axis
};

}  // namespace orbel
