#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"

namespace eng {
class Animator;
class AudioClip;
class AudioSource;
class NavMeshAgent;
}  // namespace eng

namespace orbel {

class AILocationSelectorScript;

/// The teacher. It moves in steps: at each step a slap, then 10 physics steps of walking at
/// `speed`, then it stands until the next step. The time between steps shrinks with its anger,
/// down to half a second. It heads for the player whenever the sight ray finds the player, else
/// for the most important noise heard, else for random wander targets.
///
/// The scene object carrying its collider is named "Orbel": the player's contact test relies on
/// that name. Its own object carries the navigation agent and the audio source.
class OrbelScript : public eng::Component, public eng::Inspectable {
 public:
  /// Moving physics steps at each step.
  static constexpr int kMoveFrames = 10;
  /// [seconds] shortest time between two steps, however angry.
  static constexpr float kMinStepInterval = 0.5f;
  /// [seconds] a change of destination keeps the stuck test off this long.
  static constexpr float kRetargetCoolDown = 1.0f;
  /// [units] how far from the player `GoAway` tries to put the teacher.
  static constexpr float kGoAwayDistance = 30.0f;
  /// Wander picks `GoAway` tries before it settles for the farthest one seen.
  static constexpr int kGoAwayMaxTries = 200;
  /// [units] the sight ray starts this far above the teacher's position.
  static constexpr float kEyeHeight = 2.0f;

  float baseTime = 0.0f;    ///< [seconds] time between steps at anger 0
  float speed = 0.0f;       ///< [units/s] agent speed during the moving physics steps
  float timeToMove = 0.0f;  ///< [seconds] left until the next step
  /// [>= 0 after GoAway] shortens the time between steps, one second per unit.
  float orbelAnger = 0.0f;
  /// Factor applied to every anger increase.
  float angerRate = 0.0f;
  /// While set, noises are ignored.
  bool antiHearing = false;
  float antiHearingTime = 0.0f;  ///< [seconds] left of the deafness
  eng::Ref<eng::Transform> player;
  /// The marker that `wanderer` moves (the selector's own object).
  eng::Ref<eng::Transform> wanderTarget;
  eng::Ref<AILocationSelectorScript> wanderer;
  std::shared_ptr<eng::AudioClip> slap;  ///< played at every step
  /// The teacher's picture; it has a trigger "slap".
  eng::Ref<eng::Animator> orbelAnimator;
  /// [seconds] the teacher is not judged stuck while this is above 0.
  float coolDown = 0.0f;
  /// Layers the sight ray can hit; nothing until the scene sets it. It must include the player's
  /// layer. The ray runs 2 units above the line from the teacher's position to the player's, so
  /// the player's collider must reach that high above the player's position.
  std::uint32_t mask = eng::LayerMask::kNothing;

  /// Angers the teacher by `angerRate` x `value`.
  void GetAngry(float value);
  /// A noise at `soundLocation`: followed unless deaf or less important than the noise already
  /// followed.
  void Hear(const glm::vec3& soundLocation, float priority);
  /// Leaves any noise for a new wander target, then ignores noises for `t` seconds.
  void ActivateAntiHearing(float t);
  /// Calms the teacher by `a` (never below 0) and moves it at once at least 30 units from the
  /// player when a wander location that far comes up, else to the farthest one that did.
  void GoAway(float a);

  /// A new wander target.
  void Wander();
  /// Heads for the player's position.
  void TargetPlayer();
  /// One step: the stuck test, 10 moving physics steps, the next interval, the slap.
  void Move();

  // Read-only views of the private state, for tests and tools.
  float moveFramesForTest() const { return moveFrames; }
  float currentPriorityForTest() const { return currentPriority; }
  glm::vec3 previousForTest() const { return previous; }

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  /// Sets the agent's destination, when there is an agent.
  void SetDestination(const glm::vec3& target);
  /// Casts the sight ray; true when its first hit is the player.
  bool SeesPlayer() const;

  float moveFrames = 0.0f;
  float currentPriority = 0.0f;
  eng::Ref<eng::AudioSource> orbelAudio;
  glm::vec3 previous{0.0f};
  eng::Ref<eng::NavMeshAgent> agent;
};

}  // namespace orbel
