#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class RigidBody;
}

namespace orbel {

/// The soda spray made when the soda is used: it flies straight ahead at `speed` for 30 seconds
/// of game time and is then removed. Its course and speed are forced every frame, whatever it
/// runs into.
class BsodaSparyScript : public eng::Component, public eng::Inspectable {
 public:
  /// [units/s] flight speed.
  float speed = 0.0f;

  /// [seconds] of game time the spray flies before it is removed.
  static constexpr float kLifeSeconds = 30.0f;

  // Read-only views of the private state, for tests and tools.
  /// [seconds]
  float lifeSpanForTest() const { return lifeSpan; }

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  /// Sets the velocity along the spray's forward direction.
  void Fly();

  /// [seconds] time left before removal.
  float lifeSpan = 0.0f;
  eng::Ref<eng::RigidBody> rb;
};

}  // namespace orbel
