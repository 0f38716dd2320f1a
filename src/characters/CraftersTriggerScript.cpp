/*
 * Turns the player's crossings of a trigger volume into destinations for Crafters; other colliders
 * are ignored, and a crossing whose target is unset does nothing.
 */
#include "characters/CraftersTriggerScript.h"

#include "characters/CraftersScript.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/InspectRef.h"

namespace orbel {

void CraftersTriggerScript::OnTriggerEnter(eng::Collider& other) {
  if (crafters && goTarget && other.gameObject().CompareTag("Player"))
    crafters->GiveLocation(goTarget->position(), false);
}

void CraftersTriggerScript::OnTriggerExit(eng::Collider& other) {
  // The true flag also restarts the timed showing of the body; an angry Crafters ignores the call.
  if (crafters && fleeTarget && other.gameObject().CompareTag("Player"))
    crafters->GiveLocation(fleeTarget->position(), true);
}

void CraftersTriggerScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("goTarget", InspectTarget(goTarget));
  sink.Reference("fleeTarget", InspectTarget(fleeTarget));
  sink.Reference("crafters", InspectTarget(crafters));
}

}  // namespace orbel
