#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace orbel {

class GameControllerScript;

/// A notebook: looked at from close by with "Action" pressed, it is collected and opens the quiz.
class NotebookScript : public eng::Component, public eng::Inspectable {
 public:
  /// [units] the notebook can be taken while the player is closer than this.
  float openingDistance = 0.0f;
  eng::Ref<GameControllerScript> gc;
  eng::Ref<eng::Transform> player;
  eng::Ref<eng::GameObject> learningGame;

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace orbel
