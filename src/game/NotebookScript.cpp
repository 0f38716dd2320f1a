/*
 * Takes its references from the registry at start, then each frame turns an aimed "Action" press
 * close to the notebook into a collected notebook and an open quiz.
 */
#include "game/NotebookScript.h"

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/AimRay.h"
#include "game/DataBase.h"
#include "game/GameControllerScript.h"
#include "game/InspectRef.h"
#include "input/InputManager.h"
#include "player/PlayerScript.h"
#include "quiz/MathGameScript.h"

namespace orbel {

void NotebookScript::Start() {
  const DataBase* registry = DataBase::instance;
  // Without a registry the references stay as they were, and a null player makes Update give up.
  if (registry == nullptr)
    return;
  gc = registry->gameController;
  if (registry->player)
    player = &registry->player->transform();
  if (registry->mathGame)
    learningGame = &registry->mathGame->gameObject();
}

void NotebookScript::Update() {
  if (!InputManager::Instance().GetButtonDown("Action"))
    return;
  const auto hit = AimRay::Cast(engine());
  if (!hit || hit->gameObject == nullptr || hit->gameObject->name() != "Notebook" || !player)
    return;
  // The limit is exclusive, so the default openingDistance of 0 refuses every press, as a distance
  // is never below 0.
  if (glm::distance(player->position(), transform().position()) >= openingDistance)
    return;
  gameObject().SetActive(false);
  // Without a controller the quiz still opens, but nothing is counted.
  if (gc)
    gc->CollectNotebook();
  eng::log::Info("Set Active {}", learningGame ? learningGame->name() : std::string("null"));
  if (learningGame)
    learningGame->SetActive(true);
}

void NotebookScript::Inspect(eng::FieldSink& sink) const {
  sink.Field("openingDistance", openingDistance);
  sink.Reference("gc", InspectTarget(gc));
  sink.Reference("player", InspectTarget(player));
  sink.Reference("learningGame", InspectTarget(learningGame));
}

}  // namespace orbel
