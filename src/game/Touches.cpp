#include "game/Touches.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace orbel {

bool Touches::Begin(const eng::Collider& other) {
  // Objects destroyed meanwhile read null: their entries are dropped.
  std::erase_if(counts_, [](const auto& entry) { return !entry.first; });
  eng::GameObject* object = &other.gameObject();
  for (auto& [touching, count] : counts_) {
    if (touching.get() == object)
      return ++count == 1;
  }
  counts_.emplace_back(eng::Ref<eng::GameObject>(object), 1);
  return true;
}

bool Touches::End(const eng::Collider& other) {
  eng::GameObject* object = &other.gameObject();
  const auto entry = std::find_if(counts_.begin(), counts_.end(),
                                  [object](const auto& e) { return e.first.get() == object; });
  if (entry == counts_.end())
    return false;  // a leave without its begin (the volume was off meanwhile)
  if (--entry->second > 0)
    return false;
  counts_.erase(entry);
  return true;
}

}  // namespace orbel
