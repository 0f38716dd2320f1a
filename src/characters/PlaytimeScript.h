#pragma once

#include <array>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace eng {
class AudioClip;
class AudioSource;
class NavMeshAgent;
}  // namespace eng

namespace orbel {

class AILocationSelectorScript;
class PlayerScript;

/// Playtime: roams the school chattering, runs at the player on sight and, on touching the
/// player, holds them in the jump-rope minigame (`JumpRopeScript`, opened by the player). While
/// the minigame runs Playtime is sent away and stands still; once it ends Playtime leaves the
/// player alone for `kPlayCoolTime` seconds.
///
/// The scene object must be named "Playtime" (the player recognises the contact by that name)
/// and carries the trigger volume, the navigation agent and the audio source. Its sight ray
/// runs from its own position to the player's, so the player's collider must cover the player's
/// position.
class PlaytimeScript : public eng::Component, public eng::Inspectable {
 public:
  static constexpr float kWanderSpeed = 15.0f;  ///< [units/s]
  static constexpr float kChaseSpeed = 25.0f;   ///< [units/s]
  /// [units] the player is chased only this close.
  static constexpr float kSightRange = 80.0f;
  /// [seconds] after a minigame before Playtime chases or plays again.
  static constexpr float kPlayCoolTime = 15.0f;
  /// [units] how far from the player a minigame sends Playtime.
  static constexpr float kSendAwayDistance = 10.0f;
  /// [units/s] at or below this the agent counts as arrived or stuck.
  static constexpr float kStallSpeed = 1.0f;
  /// [seconds] a new wander target keeps the stall test off this long.
  static constexpr float kWanderCoolDown = 1.0f;
  /// [seconds] a chase is given up this long after losing sight.
  static constexpr float kChaseCoolDown = 0.2f;
  /// Entries of `aud_Numbers`; the minigame uses the first five.
  static constexpr int kNumberCount = 10;
  static constexpr int kRandomCount = 2;

  /// Saw the player at the last sight check and is running at them.
  bool playerSeen = false;
  /// [0, 1] the random line chosen at the last wander.
  int audVal = 0;
  eng::Ref<eng::Transform> player;
  /// The player's component; its `jumpRope` tells whether the minigame is on.
  eng::Ref<PlayerScript> ps;
  /// The marker that `wanderer` moves.
  eng::Ref<eng::Transform> wanderTarget;
  /// The wander-target selector; its locations also serve to send Playtime away.
  eng::Ref<AILocationSelectorScript> wanderer;
  /// [seconds] before Playtime may pick a new target or give up a chase.
  float coolDown = 0.0f;
  /// [seconds] before Playtime may see the player or start a minigame again. Read by the player.
  float playCool = 0.0f;
  /// The greeting has been said during this chase.
  bool playerSpotted = false;
  /// The first physics step of the current minigame has been handled.
  bool jumpRopeStarted = false;
  /// Spoken counts: entry i for the (i+1)-th good jump.
  std::array<std::shared_ptr<eng::AudioClip>, kNumberCount> aud_Numbers;
  /// Lines said while wandering.
  std::array<std::shared_ptr<eng::AudioClip>, kRandomCount> aud_Random;
  std::shared_ptr<eng::AudioClip> aud_Oops;      ///< a missed jump
  std::shared_ptr<eng::AudioClip> aud_LetsPlay;  ///< the greeting, at the start of a chase
  std::shared_ptr<eng::AudioClip> aud_Congrats;  ///< after the fifth good jump
  std::shared_ptr<eng::AudioClip> aud_ReadyGo;   ///< when the minigame opens
  /// The audio source on Playtime's own object, taken at the first run; the minigame speaks
  /// through it too.
  eng::Ref<eng::AudioSource> audioDevice;

  /// Picks a new wander target and walks there, maybe saying a random line.
  void Wander();
  /// Runs at the player; greets them once per chase.
  void TargetPlayer();

  eng::NavMeshAgent* agentForTest() const { return agent.get(); }

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  /// Casts the sight ray; true when its first hit is the player.
  bool SeesPlayer() const;
  /// Puts Playtime at the first wander location far enough from the player, else behind itself.
  void SendAway();
  /// Moves Playtime to `target` at once, without walking.
  void WarpTo(const glm::vec3& target);

  eng::Ref<eng::NavMeshAgent> agent;
};

}  // namespace orbel
