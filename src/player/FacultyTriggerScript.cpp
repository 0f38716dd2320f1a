/*
 * Gives the player one second of "faculty" guilt on every trigger-stay call, so it lasts about a
 * second after leaving; longer guilt is kept.
 */
#include "player/FacultyTriggerScript.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/InspectRef.h"
#include "player/PlayerScript.h"

namespace orbel {

void FacultyTriggerScript::OnTriggerStay(eng::Collider& other) {
  if (ps && other.gameObject().CompareTag("Player"))
    ps->ResetGuilt("faculty", 1.0f);
}

void FacultyTriggerScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("ps", InspectTarget(ps));
}

}  // namespace orbel
