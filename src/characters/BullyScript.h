#pragma once

#include <array>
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
class Collider;
class GameObject;
class Renderer;
}  // namespace eng

namespace orbel {

class AILocationSelectorScript;
class GameControllerScript;

/// The Bully: does not walk. Every 30 to 60 seconds it turns up standing in a hallway, taunts the
/// player once on seeing them close by, and takes one item from a player who touches it, then
/// vanishes. A player with nothing on them is turned away and may pass by watching a rewarded
/// video (`btnPass` calls `Pass`). After 90 seconds of standing it leaves by itself as soon as
/// the player is 30 units or more away.
///
/// The scene object carries the trigger volume the player walks into, a kinematic rigid body
/// (so the volume reports contacts) and the audio source; no navigation agent, as the Bully is
/// placed by code and waits below the floor, off the mesh. The thanks line starts as the Bully
/// drops 20 units out of sight, so a 3D audio source needs a falloff that still carries it. Where
/// the scene puts the Bully is where it waits before its first appearance, and touching it works
/// there too, so keep that place out of the player's reach.
class BullyScript : public eng::Component, public eng::Inspectable {
 public:
  /// [seconds] shortest and longest wait between appearances.
  static constexpr float kMinWait = 30.0f;
  static constexpr float kMaxWait = 60.0f;
  /// [seconds] of standing after which the Bully may leave by itself.
  static constexpr float kStandTime = 90.0f;
  /// [units] the Bully appears, and leaves after standing, this far from the player or farther;
  /// it taunts only this close.
  static constexpr float kKeepAway = 30.0f;
  /// Hallway places tried after the first one when it is too close to the player.
  static constexpr int kPlacementRetries = 20;
  /// [units] how far below its last place the Bully waits (under the floor).
  static constexpr float kHideDepth = 20.0f;
  /// [units] height of the sight ray's origin above the Bully's position.
  static constexpr float kEyeHeight = 1.0f;
  static constexpr int kTauntCount = 2;
  static constexpr int kThanksCount = 2;
  static constexpr int kSlotCount = 3;

  /// The player's object.
  eng::Ref<eng::Transform> player;
  /// The game controller; its item slots `item` are read and emptied.
  eng::Ref<GameControllerScript> gc;
  /// The Bully's visible body; it must be on screen for a taunt.
  eng::Ref<eng::Renderer> bullyRenderer;
  /// The marker that `wanderer` moves.
  eng::Ref<eng::Transform> wanderTarget;
  /// The wander-target selector; only its hallway picks are used.
  eng::Ref<AILocationSelectorScript> wanderer;
  /// [seconds] left before the Bully shows up.
  float waitTime = 0.0f;
  /// [seconds] the Bully has been standing in the current appearance.
  float activeTime = 0.0f;
  /// Standing in a hallway.
  bool active = false;
  /// The taunt of this appearance has been said.
  bool spoken = false;
  std::array<std::shared_ptr<eng::AudioClip>, kTauntCount> aud_Taunts;
  /// Said after taking an item.
  std::array<std::shared_ptr<eng::AudioClip>, kThanksCount> aud_Thanks;
  /// Said to a player with no items.
  std::shared_ptr<eng::AudioClip> aud_Denied;
  /// The on-screen pass button, shown while a player with no items stands at the Bully.
  eng::Ref<eng::GameObject> btnPass;

  /// The pass button's action: offers a rewarded video; the Bully leaves once it is watched.
  void Pass();
  /// The reward of the pass video: the Bully leaves.
  void DoPass();

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
  void OnDisable() override;

 private:
  /// Stands in a hallway, preferably out of the player's sight range.
  void Appear();

  /// The player touching it, once however many of its colliders do.
  Touches touches_;
  /// Vanishes below the floor and waits for the next appearance.
  void Reset();
  /// Moves to a fresh hallway pick of the selector.
  void MoveToHallway();
  /// [units] to the player; infinity without a player.
  float DistanceToPlayer() const;
  /// A slot that holds an item, slot 1 twice as likely as each end slot; -1 when all are empty.
  int PickSlotToTake() const;
  /// 0 or 1, equally likely.
  int PickLine() const;

  eng::Ref<eng::AudioSource> audioDevice;
};

}  // namespace orbel
