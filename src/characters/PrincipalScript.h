#pragma once

#include <array>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace eng {
class AudioClip;
class AudioSource;
class Collider;
class NavMeshAgent;
}  // namespace eng

namespace orbel {

class AILocationSelectorScript;
class AudioQueueScript;
class DoorScript;
class OrbelScript;
class PlayerScript;

/// The Principal, the school's hall monitor. Roams the school; a player seen breaking a rule for
/// half a second without a break is told which rule, chased without limit and, on contact, taken
/// to the office: both are put at fixed points there, the office door is locked for a detention
/// that grows with each one (15, 30, 45, 60, then 99 seconds) and the teacher is called to the
/// office by a loud noise.
///
/// Its own object carries the trigger volume that touches the player and the "Office Trigger"
/// volume, the navigation agent, the audio source and the voice queue (`AudioQueueScript`) that
/// speaks through it. The office must hold both detention points on the navigation mesh, inside
/// its "Office Trigger" volume.
class PrincipalScript : public eng::Component, public eng::Inspectable {
 public:
  /// [units/s] at or below this the agent counts as arrived or stuck.
  static constexpr float kStallSpeed = 1.0f;
  /// [seconds] a new destination keeps the stall test off this long.
  static constexpr float kRetargetCoolDown = 1.0f;
  /// [seconds] of uninterrupted sight of a rule break before the chase begins.
  static constexpr float kSightTime = 0.5f;
  /// [seconds] the Principal stands in the office after a detention.
  static constexpr float kDetentionStand = 5.0f;
  /// Priority of the detention noise: above the doors' 1, so the teacher comes to the office.
  static constexpr float kDetentionNoisePriority = 5.0f;
  /// A wander whistles when a draw in [0, kWhistleRange] is at most 1: one time in ten.
  static constexpr float kWhistleRange = 10.0f;
  /// [units, world] where a detention puts the Principal and the player.
  static inline const glm::vec3 kOfficePrincipalSpot{0.0f, 0.0f, -4.0f};
  static inline const glm::vec3 kOfficePlayerSpot{0.0f, 0.0f, -2.0f};
  static constexpr int kLengthCount = 5;
  static constexpr int kScoldCount = 3;

  /// The last physics step's sight ray found the player with guilt above 0.
  bool seesRuleBreak = false;
  /// The player's scene object.
  eng::Ref<eng::Transform> player;
  /// The player's component; its `guilt` and `guiltType` are judged.
  eng::Ref<PlayerScript> playerScript;
  /// The teacher, called to the office by each detention.
  eng::Ref<OrbelScript> orbelScript;
  /// The marker that `wanderer` moves.
  eng::Ref<eng::Transform> wanderTarget;
  eng::Ref<AILocationSelectorScript> wanderer;
  /// The office door, locked for each detention.
  eng::Ref<DoorScript> officeDoor;
  /// [units, world] this school's office places for a detention: the Principal's, the player's.
  glm::vec3 officePrincipalSpot = kOfficePrincipalSpot;
  glm::vec3 officePlayerSpot = kOfficePlayerSpot;
  /// [seconds] before the Principal may pick a new wander target.
  float coolDown = 0.0f;
  /// [seconds] a rule break has been in sight without interruption.
  float timeSeenRuleBreak = 0.0f;
  /// Chasing the player.
  bool angry = false;
  /// The Principal's trigger volume is inside the office's: no rule break is judged and nobody
  /// is caught meanwhile.
  bool inOffice = false;
  /// The spoken detention lengths, in the order of the lengths.
  std::array<std::shared_ptr<eng::AudioClip>, kLengthCount> audTimes;
  std::array<std::shared_ptr<eng::AudioClip>, kScoldCount> audScolds;
  /// The line announcing the detention.
  std::shared_ptr<eng::AudioClip> audDetention;
  // The rule lines, one per guilt type.
  std::shared_ptr<eng::AudioClip> audNoDrinking;
  std::shared_ptr<eng::AudioClip> audNoEating;
  std::shared_ptr<eng::AudioClip> audNoFaculty;
  std::shared_ptr<eng::AudioClip> audNoRunning;
  std::shared_ptr<eng::AudioClip> audNoEscaping;
  /// Played now and then on a wander, on `quietAudioDevice`.
  std::shared_ptr<eng::AudioClip> aud_Whistle;
  /// The first clip of the detention announcement.
  std::shared_ptr<eng::AudioClip> aud_Delay;
  /// A second source, for the whistle.
  eng::Ref<eng::AudioSource> quietAudioDevice;

  /// Takes a new wander target and walks to it, resuming a stopped agent; whistles one time in
  /// ten.
  void Wander();
  /// Heads for the player's position.
  void TargetPlayer();
  /// Says the rule line of the player's current guilt type, dropping whatever was still
  /// waiting to be said. An unknown type says nothing.
  void CorrectPlayer();

  // Read-only views of the private state, for tests and tools.
  /// Detentions given so far, at most 4: the index of the next detention's length.
  int detentionsForTest() const { return detentions; }
  /// [seconds] the detention lengths.
  const std::array<int, kLengthCount>& lockTimeForTest() const { return lockTime; }

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerStay(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

 private:
  /// Casts the sight ray; true when its first hit is the player.
  bool SeesPlayer() const;
  /// Both to the office, the door locked, the announcement queued, the teacher called.
  void GiveDetention();
  /// Queues `clip` when the scene gave one.
  void Say(const std::shared_ptr<eng::AudioClip>& clip);
  /// The rule line for a guilt type, or null for a type without one.
  std::shared_ptr<eng::AudioClip> RuleLine(const std::string& guiltType) const;

  int detentions = 0;
  std::array<int, kLengthCount> lockTime{15, 30, 45, 60, 99};
  eng::Ref<eng::NavMeshAgent> agent;
  eng::Ref<AudioQueueScript> audioQueue;
  eng::Ref<eng::AudioSource> audioDevice;
};

}  // namespace orbel
