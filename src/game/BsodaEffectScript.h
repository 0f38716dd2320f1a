#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class NavMeshAgent;
}

namespace orbel {

/// Sits on a character that walks by a navigation agent and lets it be pushed: while it touches
/// a soda spray (tag "BSODA") it moves at the spray's velocity, while it touches Sweep ("Gotta
/// Sweep") it is swept along with Sweep. The push overrides the character's own walking while
/// the contact lasts and ends by itself 1 second after the last contact report, since a spray
/// removed while touching sends no leaving notice.
class BsodaEffectScript : public eng::Component, public eng::Inspectable {
 public:
  /// [seconds] a push outlasts its last contact report by this much at most.
  static constexpr float kFailSafeSeconds = 1.0f;
  /// Share of the character's own forward speed kept while Sweep carries it.
  static constexpr float kOwnSpeedWhileSwept = 0.1f;

  // Read-only views of the private state, for tests and tools.
  bool inBsodaForTest() const { return inBsoda; }
  /// [units/s]
  glm::vec3 otherVelocityForTest() const { return otherVelocity; }
  /// [seconds]
  float failSaveForTest() const { return failSave; }

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;
  void OnTriggerStay(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

 private:
  eng::Ref<eng::NavMeshAgent> agent;
  /// [units/s] the velocity imposed while pushed.
  glm::vec3 otherVelocity{0.0f};
  bool inBsoda = false;
  /// [seconds] time left before the push ends without further contact.
  float failSave = 0.0f;
};

}  // namespace orbel
