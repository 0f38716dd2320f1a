#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace orbel {

class CraftersScript;

/// A steering volume for Crafters: the player walking in sends Crafters to `goTarget`, the
/// player walking out sends it to `fleeTarget` and shows it for a moment. Sits on an object with
/// a trigger collider.
class CraftersTriggerScript : public eng::Component, public eng::Inspectable {
 public:
  /// Where Crafters goes when the player enters this volume.
  eng::Ref<eng::Transform> goTarget;
  /// Where Crafters goes when the player leaves this volume.
  eng::Ref<eng::Transform> fleeTarget;
  eng::Ref<CraftersScript> crafters;

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
};

}  // namespace orbel
