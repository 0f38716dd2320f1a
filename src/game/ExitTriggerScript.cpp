/*
 * Loads the results scene when a trigger collider on an object tagged "Player" enters with seven
 * or more notebooks collected; solid colliders are ignored, and so is everything while `gc` is
 * unset.
 */
#include "game/ExitTriggerScript.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/GameControllerScript.h"
#include "game/InspectRef.h"

namespace orbel {

void ExitTriggerScript::OnTriggerEnter(eng::Collider& other) {
  if (other.isTrigger() && gc && gc->notebooks >= 7 && other.gameObject().CompareTag("Player"))
    engine().scenes().LoadScene("Results");
}

void ExitTriggerScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("gc", InspectTarget(gc));
}

}  // namespace orbel
