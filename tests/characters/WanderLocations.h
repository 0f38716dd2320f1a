#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "characters/AILocationSelectorScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace orbel::test {

/// Replaces `selector`'s wander locations with markers at `points`, in that order; `markers`
/// keeps the marker objects (the old ones are destroyed).
inline void ReplaceWanderLocations(eng::Engine& engine, AILocationSelectorScript& selector,
                                   std::vector<eng::GameObject*>& markers,
                                   const std::vector<glm::vec3>& points) {
  for (eng::GameObject* old : markers)
    engine.Destroy(*old);
  markers.clear();
  selector.newLocation.clear();
  for (const glm::vec3& p : points) {
    eng::GameObject& o = engine.CreateObject("WanderLocation");
    o.transform().SetPosition(p);
    markers.push_back(&o);
    selector.newLocation.emplace_back(&o.transform());
  }
}

}  // namespace orbel::test
