#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace orbel {

class GameControllerScript;

/// At an exit: with all seven notebooks, the player walking through wins the game.
class ExitTriggerScript : public eng::Component, public eng::Inspectable {
 public:
  eng::Ref<GameControllerScript> gc;

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace orbel
