#include "game/DataBase.h"

#include "characters/OrbelScript.h"
#include "game/GameControllerScript.h"
#include "game/InspectRef.h"
#include "player/CameraScript.h"
#include "player/PlayerScript.h"
#include "quiz/MathGameScript.h"

namespace orbel {

DataBase* DataBase::instance = nullptr;

DataBase::~DataBase() {
  // A registry that never woke (or whose object died with the engine) must not stay recorded.
  if (instance == this)
    instance = nullptr;
}

void DataBase::Awake() {
  instance = this;
}

void DataBase::OnDestroy() {
  if (instance == this)
    instance = nullptr;
}

void DataBase::Inspect(eng::FieldSink& sink) const {
  sink.Reference("gameController", InspectTarget(gameController));
  sink.Reference("orbel", InspectTarget(orbel));
  sink.Reference("player", InspectTarget(player));
  sink.Reference("cam", InspectTarget(cam));
  sink.Reference("mathGame", InspectTarget(mathGame));
}

}  // namespace orbel
