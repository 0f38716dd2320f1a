#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace orbel {

class GameControllerScript;

/// An item pickup: looked at from within 10 units with "Action" pressed, it goes into a slot.
class PickupScript : public eng::Component, public eng::Inspectable {
 public:
  eng::Ref<GameControllerScript> gc;
  eng::Ref<eng::Transform> player;

  /// The item identifier of a pickup object's name, or 0 for a name that is no pickup.
  static int ItemForName(const std::string& name);

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Update() override;
};

}  // namespace orbel
