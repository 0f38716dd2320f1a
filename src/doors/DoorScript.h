#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioClip;
class AudioSource;
class BoxCollider;
class Collider;
class MeshRenderer;
class Transform;
struct Material;
}  // namespace eng

namespace orbel {

class OrbelScript;

/// A classroom door. A solid panel that opens for 3 seconds when the player presses "Action"
/// looking at it from close by (a noise the teacher hears) or while a character ("NPC") is in
/// its trigger volume, then closes by itself. A lock keeps both the player and characters out;
/// only `OpenDoor` from outside (the keys) gets past it.
class DoorScript : public eng::Component, public eng::Inspectable {
 public:
  /// [units] reach of "Action": the look ray's length and the player-to-door distance
  /// (exclusive) within which the door opens.
  float openingDistance = 0.0f;
  /// The player's scene object; taken from the registry when the door first runs.
  eng::Ref<eng::Transform> player;
  /// The teacher; taken from the registry when the door first runs.
  eng::Ref<OrbelScript> orbel;
  /// Solid collider that closes the doorway while the door is shut.
  eng::Ref<eng::Collider> barrier;
  /// The door's trigger volume; the look ray must hit exactly this collider.
  eng::Ref<eng::BoxCollider> trigger;
  /// A second solid collider, switched together with `barrier`.
  eng::Ref<eng::Collider> invisibleBarrier;
  eng::Ref<eng::MeshRenderer> inside;
  eng::Ref<eng::MeshRenderer> outside;
  std::shared_ptr<eng::AudioClip> doorOpen;
  std::shared_ptr<eng::AudioClip> doorClose;
  std::shared_ptr<eng::Material> closed;
  std::shared_ptr<eng::Material> open;
  /// [seconds] time left of the current lock; above 0 means locked with that much detention
  /// left. A scene value locks nothing by itself.
  float lockTime = 0.0f;
  /// Layers the look ray can hit (0 hits nothing: the scene sets it).
  std::uint32_t mask = 0;
  /// Writes a debug-log line for every trigger contact.
  bool db = false;

  /// [seconds] how long an opening lasts after the last `OpenDoor`.
  static constexpr float kOpenSeconds = 3.0f;
  /// Priority of the noise the player makes opening the door.
  static constexpr float kNoisePriority = 1.0f;

  /// Opens the door, or keeps an open one open for another 3 seconds. Ignores the lock: callers
  /// that should respect it test it first.
  void OpenDoor();
  /// Locks the door for `time` [seconds]. An open door stays open until its time runs out.
  void LockDoor(float time);
  /// Lifts the lock; `lockTime` goes on counting down.
  void UnlockDoor();
  /// The ad package's notice that an interstitial closed; only traced in its debug mode.
  void InterstitialClosed(const std::string& advertiser);

  // Read-only views of the private state, for tests and tools.
  /// Locked for a while (detention, the yellow lock): "Action" does not open it.
  bool isLocked() const { return bDoorLocked; }
  bool doorOpenForTest() const { return bDoorOpen; }
  bool doorLockedForTest() const { return bDoorLocked; }
  /// [seconds]
  float openTimeForTest() const { return openTime; }

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;

 private:
  void CloseDoor();
  /// "Action" was pressed: opens the door if the player looks at its trigger from within reach.
  void TryOpenByPlayer();
  /// A character in the trigger volume holds an unlocked door open.
  void OpenForCharacter(const eng::Collider& other);
  void SetFaces(const std::shared_ptr<eng::Material>& material);

  bool bDoorOpen = false;
  bool bDoorLocked = false;
  /// [seconds] time left before the open door closes.
  float openTime = 0.0f;
  eng::Ref<eng::AudioSource> myAudio;
};

}  // namespace orbel
