/*
 * Moves an exit gate by a fixed step from wherever it stands and keeps no record of open or
 * closed. Calls to Lower and Raise therefore have to alternate: two Lower calls in a row leave it
 * 20 units down.
 */
#include "game/EntranceScript.h"

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameControllerScript.h"
#include "game/InspectRef.h"

namespace orbel {

namespace {
constexpr float kGateTravel = 10.0f;  // [units]
}

void EntranceScript::Lower() {
  transform().Translate(glm::vec3(0.0f, -kGateTravel, 0.0f));
  if (gc && gc->finaleMode && wall)
    wall->sprite = map;
}

void EntranceScript::Raise() {
  transform().Translate(glm::vec3(0.0f, kGateTravel, 0.0f));
}

void EntranceScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("gc", InspectTarget(gc));
  sink.Field("map", map ? map->name : std::string());
  sink.Reference("wall", InspectTarget(wall));
}

}  // namespace orbel
