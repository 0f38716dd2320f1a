#include "characters/PlaytimeScript.h"

namespace orbel {

// Roaming and the minigame itself arrive with Playtime's own work.
void PlaytimeScript::Inspect(eng::FieldSink& sink) const {
  sink.Field("playCool", playCool);
}

}  // namespace orbel
