/*
 * Each frame, turns what the aim ray hits into a one-line prompt and writes it to a label. The key
 * prefix is built once at startup; after that the hit object's exact name picks the sentence, and
 * its distance from the player decides whether it shows. An object whose name matches none of the
 * known ones gives an empty prompt, so renaming one in the scene silently drops its hint.
 */
#include "screens/ActionHintScript.h"

#include <string_view>

#include <glm/glm.hpp>

#include "doors/DoorScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/AimRay.h"
#include "game/GameControllerScript.h"
#include "game/InspectRef.h"
#include "game/NotebookScript.h"
#include "input/DesktopInput.h"
#include "player/PlayerScript.h"

namespace orbel {

namespace {

/// [units] how near a pickup must be for "Action" to take it.
constexpr float kPickupReach = 10.0f;

struct PickupName {
  std::string_view object;
  std::string_view item;
};
constexpr PickupName kPickups[] = {
    {"Pickup_EnergyFlavoredZestyBar", "the Energy flavored Zesty Bar"},
    {"Pickup_YellowDoorLock", "the Yellow Door Lock"},
    {"Pickup_Key", "the Principal's Keys"},
    {"Pickup_BSODA", "the BSODA"},
    {"Pickup_Quarter", "the Quarter"},
    {"Pickup_Tape", "the tape"},
};

}  // namespace

void ActionHintScript::Start() {
  std::string key;
  if (const auto* desktop = engine().FindComponent<DesktopInput>(true)) {
    // Only the first input bound to the action is named, hence the break.
    for (const KeyBindings::Input& input : desktop->bindings().InputsOf("Action")) {
      key = KeyBindings::InputName(input);
      break;
    }
  }
  // With no desktop input or no binding the prefix is plain "ACTION".
  key_ = key.empty() ? "ACTION" : key + " / ACTION";
}

std::string ActionHintScript::Hint() {
  if (!gc || !gc->player || gc->isGamePaused() || gc->isLearningActive())
    return {};
  const auto hit = AimRay::Cast(engine());
  if (!hit || hit->gameObject == nullptr)
    return {};
  const eng::GameObject& thing = *hit->gameObject;
  // Measured from the player to the object's origin, not to the point the ray hit.
  const float distance =
      glm::distance(gc->player->transform().position(), thing.transform().position());
  const std::string& name = thing.name();
  if (name == "Notebook") {
    const auto* notebook = thing.GetComponent<NotebookScript>();
    if (notebook != nullptr && distance < notebook->openingDistance)
      return key_ + ": take the notebook";
    return {};
  }
  if (name == "Door") {
    const auto* door = thing.GetComponent<DoorScript>();
    if (door != nullptr && distance < door->openingDistance)
      return key_ + ": open the door";
    return {};
  }
  // Pickups share one fixed reach, while notebooks and doors bring their own.
  for (const PickupName& pickup : kPickups) {
    if (name == pickup.object && distance < kPickupReach)
      return key_ + ": pick up " + std::string(pickup.item);
  }
  return {};
}

void ActionHintScript::LateUpdate() {
  if (!label)
    return;
  // An empty hint is written too, which clears the label once the view moves off.
  const std::string hint = Hint();
  if (label->text != hint)
    label->text = hint;
}

void ActionHintScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("gc", InspectTarget(gc));
  sink.Reference("label", InspectTarget(label));
}

}  // namespace orbel
