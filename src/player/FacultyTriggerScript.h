#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace orbel {

class PlayerScript;

/// A faculty-only room: the player inside it keeps breaking the rules.
class FacultyTriggerScript : public eng::Component, public eng::Inspectable {
 public:
  eng::Ref<PlayerScript> ps;

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void OnTriggerStay(eng::Collider& other) override;
};

}  // namespace orbel
