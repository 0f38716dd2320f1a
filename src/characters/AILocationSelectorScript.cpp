#include "characters/AILocationSelectorScript.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/InspectRef.h"

namespace orbel {

void AILocationSelectorScript::GetNewTarget() {
  PickUpTo(static_cast<int>(newLocation.size()) - 1);
}

void AILocationSelectorScript::GetNewTargetHallway() {
  PickUpTo(static_cast<int>(newLocation.size()) / 2);
}

void AILocationSelectorScript::PickUpTo(int last) {
  // An empty table has nothing to pick: the marker stays where it is.
  if (newLocation.empty()) {
    if (!warnedEmpty)
      eng::log::Warning("AILocationSelectorScript on \"{}\" has no wander locations",
                        gameObject().name());
    warnedEmpty = true;
    return;
  }
  id = engine().random().PickIndex(0.0f, static_cast<float>(last));
  const eng::Ref<eng::Transform>& location = newLocation[static_cast<std::size_t>(id)];
  // A slot the scene left empty keeps the marker in place; the character re-picks later.
  if (!location) {
    eng::log::Warning("AILocationSelectorScript on \"{}\": wander location {} is not set",
                      gameObject().name(), id);
    return;
  }
  transform().SetPosition(location->position());
}

void AILocationSelectorScript::Inspect(eng::FieldSink& sink) const {
  for (std::size_t i = 0; i < newLocation.size(); ++i) {
    sink.Reference("newLocation[" + std::to_string(i) + "]", InspectTarget(newLocation[i]));
  }
  sink.Field("id", id);
}

}  // namespace orbel
