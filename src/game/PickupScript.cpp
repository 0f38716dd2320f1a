/*
 * Maps the name of the object under the aim to an item identifier and, within reach of the player,
 * hides that object and hands the identifier to the controller.
 */
#include "game/PickupScript.h"

#include <array>
#include <string_view>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/AimRay.h"
#include "game/GameControllerScript.h"
#include "game/InspectRef.h"
#include "input/InputManager.h"

namespace orbel {

namespace {

constexpr float kPickupReach = 10.0f;  // [units] the player must be closer than this

// Identifiers index the controller's itemTextures, which has 8 entries with 0 for the empty slot,
// so a new one must stay within 1 to 7.
constexpr std::array<std::pair<std::string_view, int>, 6> kPickups{{
    {"Pickup_EnergyFlavoredZestyBar", 1},
    {"Pickup_YellowDoorLock", 2},
    {"Pickup_Key", 3},
    {"Pickup_BSODA", 4},
    {"Pickup_Quarter", 5},
    {"Pickup_Tape", 6},
}};

}  // namespace

// Names must match exactly: "Pickup_Key" gives 3, while "Pickup_Key2" gives 0, the same value that
// marks an empty slot.
int PickupScript::ItemForName(const std::string& name) {
  for (const auto& [pickupName, id] : kPickups) {
    if (name == pickupName)
      return id;
  }
  return 0;
}

void PickupScript::Update() {
  if (!InputManager::Instance().GetButtonDown("Action"))
    return;
  const auto hit = AimRay::Cast(engine());
  if (!hit || hit->gameObject == nullptr || !player)
    return;
  const int id = ItemForName(hit->gameObject->name());
  if (id == 0)
    return;
  // Exactly 10 units is already out of reach.
  if (glm::distance(player->position(), transform().position()) >= kPickupReach)
    return;
  hit->gameObject->SetActive(false);
  if (gc)
    gc->CollectItem(id);
}

void PickupScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("gc", InspectTarget(gc));
  sink.Reference("player", InspectTarget(player));
}

}  // namespace orbel
