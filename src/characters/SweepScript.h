#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/Touches.h"

namespace eng {
class AudioClip;
class AudioSource;
class NavMeshAgent;
}  // namespace eng

namespace orbel {

class AILocationSelectorScript;

/// Sweep waits at home, then goes on an outing through the hallways, four targets long, and
/// walks home to wait again. It never looks for the player. The sweeping is done by those it
/// touches: the player and the characters recognise its object by the name "Gotta Sweep" and
/// move at its navigation agent's velocity while inside its trigger volume.
class SweepScript : public eng::Component, public eng::Inspectable {
 public:
  /// [units/s] at or below this agent speed Sweep has arrived or is stuck.
  static constexpr float kRestSpeed = 0.1f;
  /// [seconds] a fresh target is not replaced for this long.
  static constexpr float kRetargetCoolDown = 1.0f;
  /// Targets picked in an outing after which Sweep turns home: four are walked, the fifth pick
  /// is overruled by the way home.
  static constexpr int kWandersPerOuting = 4;

  /// Marker moved by `wanderer`.
  eng::Ref<eng::Transform> wanderTarget;
  eng::Ref<AILocationSelectorScript> wanderer;
  /// [seconds] before Sweep may pick a new target.
  float coolDown = 0.0f;
  /// [seconds] left to wait before the next outing.
  float waitTime = 0.0f;
  /// Targets picked in the current outing.
  int wanders = 0;
  /// Sweep is on an outing.
  bool active = false;
  /// Said when Sweep meets the player or a character.
  std::shared_ptr<eng::AudioClip> aud_Sweep;
  /// Said when an outing begins.
  std::shared_ptr<eng::AudioClip> aud_Intro;

  /// A new hallway target.
  void Wander();
  /// Back home, and a new wait.
  void GoHome();

  // Read-only views of the private state, for tests and tools.
  glm::vec3 originForTest() const { return origin; }
  /// [seconds]
  float t1ForTest() const { return t1; }
  float t2ForTest() const { return t2; }

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
  void OnDisable() override;

 private:
  /// A new wait at home, uniform in [t1, t2].
  void DrawWaitTime();

  /// Whoever it meets, once however many of their colliders touch it.
  Touches touches_;
  /// Home: where Sweep stood when it first ran.
  glm::vec3 origin{0.0f};
  eng::Ref<eng::NavMeshAgent> agent;
  eng::Ref<eng::AudioSource> audioDevice;
  float t1 = 30.0f;  ///< [seconds] shortest wait at home
  float t2 = 60.0f;  ///< [seconds] longest wait at home
};

}  // namespace orbel
