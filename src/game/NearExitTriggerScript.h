#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace orbel {

class EntranceScript;
class GameControllerScript;

/// In front of an exit: in finale mode the player's arrival counts the exit and closes it again,
/// for the first three exits.
class NearExitTriggerScript : public eng::Component, public eng::Inspectable {
 public:
  eng::Ref<GameControllerScript> gc;
  /// The gate of the same exit.
  eng::Ref<EntranceScript> es;

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace orbel
