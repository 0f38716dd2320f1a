#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace orbel {

class GameControllerScript;

/// Captures the system pointer while the school is being played in a focused window, so the
/// mouse turns the player ("Mouse X" reads mouse motion only while the pointer is locked), and
/// gives it back (free and visible) while paused, in the quiz, during a game over, and when the
/// window loses the focus. The controller's own `LockMouse` only shows the reticle; this is what
/// holds the pointer.
///
/// It writes the pointer only while it wants it locked or to release a lock it took, so other
/// code may use the pointer freely while it is not playing.
class PointerLock : public eng::Component, public eng::Inspectable {
 public:
  /// The controller whose state decides; left empty, the scene registry's at first run.
  eng::Ref<GameControllerScript> gc;
  /// This component holds the pointer locked (read-only state).
  bool locked = false;

  /// Whether `gc` is in plain play: the reticle is up (`mouseLocked`) and the game is neither
  /// paused, nor in the quiz, nor in a game over.
  static bool Playing(const GameControllerScript& gc);

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  /// After the controller's step of the frame, so a pause shows its pointer at once.
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Apply(bool lock);
};

}  // namespace orbel
