/*
 * Decides once per frame, from game state and window focus, whether the pointer should be
 * captured. `Apply` sets lock mode, visibility and `locked` together, so the flag keeps matching
 * what was last written.
 */
#include "input/PointerLock.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/platform/Devices.h"
#include "game/DataBase.h"
#include "game/GameControllerScript.h"
#include "game/InspectRef.h"
#include "player/PlayerScript.h"

namespace orbel {

bool PointerLock::Playing(const GameControllerScript& gc) {
  const bool gameOver = gc.player && gc.player->gameOver;
  return gc.mouseLocked && !gc.isGamePaused() && !gc.isLearningActive() && !gameOver;
}

void PointerLock::Start() {
  // A controller assigned beforehand is kept.
  if (!gc && DataBase::instance != nullptr)
    gc = DataBase::instance->gameController;
}

void PointerLock::LateUpdate() {
  const bool want = gc && Playing(*gc) && engine().application().isFocused();
  // When a wanted lock ends, `locked` is still true for one more pass; that pass releases the
  // pointer and clears the flag.
  if (want || locked)
    Apply(want);
}

void PointerLock::OnDisable() {
  // Leaving the school (or switching this off) must not strand the menu without a pointer.
  if (locked)
    Apply(false);
}

void PointerLock::Apply(bool lock) {
  eng::Cursor& cursor = engine().devices().cursor();
  cursor.lockState = lock ? eng::CursorLockMode::kLocked : eng::CursorLockMode::kNone;
  cursor.visible = !lock;
  locked = lock;
}

void PointerLock::Inspect(eng::FieldSink& sink) const {
  sink.Reference("gc", InspectTarget(gc));
  sink.Field("locked", locked);
}

}  // namespace orbel
