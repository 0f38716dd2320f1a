/*
 * Counts an exit and lowers its gate when the player arrives in finale mode.
 */
#include "game/NearExitTriggerScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/EntranceScript.h"
#include "game/GameControllerScript.h"
#include "game/InspectRef.h"

namespace orbel {

void NearExitTriggerScript::OnTriggerEnter(eng::Collider& other) {
  // The player carries a solid and a trigger capsule; accepting only the trigger one stops one
  // arrival from counting twice.
  if (!other.isTrigger() || !gc)
    return;
  const eng::GameObject& who = other.gameObject();
  eng::log::Info("Trigger {} {} {} {}", who.name(), who.tag(), gc->exitsReached,
                 gc->finaleMode ? "True" : "False");
  // Tested before counting: 0, 1 and 2 pass, 3 is refused.
  if (gc->exitsReached <= 2 && gc->finaleMode && who.CompareTag("Player")) {
    gc->ExitReached();
    if (es)
      es->Lower();
  }
}

void NearExitTriggerScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("gc", InspectTarget(gc));
  sink.Reference("es", InspectTarget(es));
}

}  // namespace orbel
