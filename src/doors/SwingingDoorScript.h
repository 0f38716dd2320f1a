#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioClip;
class AudioSource;
class Collider;
class GameObject;
class MeshRenderer;
struct Material;
}  // namespace eng

namespace orbel {

class GameControllerScript;
class OrbelScript;

/// A hallway swinging door. It stays shut until the player has collected 2 notebooks (a player
/// who comes earlier hears the teacher's voice clip); after that anyone walks through, it shows
/// open while something is in its volume and for 2 seconds after, and the player passing it is
/// a noise for the teacher. The door lock item closes it with a barrier and a navigation
/// obstacle for a while.
class SwingingDoorScript : public eng::Component, public eng::Inspectable {
 public:
  eng::Ref<GameControllerScript> gc;
  eng::Ref<OrbelScript> orbel;
  /// Solid collider that closes the doorway; enabled only while the door is locked.
  eng::Ref<eng::Collider> barrier;
  /// Active only while the door is locked; carries what stops the characters' navigation.
  eng::Ref<eng::GameObject> obstacle;
  /// The door's trigger volume.
  eng::Ref<eng::Collider> trigger;
  eng::Ref<eng::MeshRenderer> inside;
  eng::Ref<eng::MeshRenderer> outside;
  std::shared_ptr<eng::Material> closed;
  std::shared_ptr<eng::Material> open;
  std::shared_ptr<eng::Material> locked;
  /// Swing sound.
  std::shared_ptr<eng::AudioClip> doorOpen;
  /// The teacher's line for a player who comes with fewer than 2 notebooks.
  std::shared_ptr<eng::AudioClip> orbelDoor;

  /// Notebooks the player must have collected before the door lets anyone through.
  static constexpr int kNotebooksRequired = 2;
  /// [seconds] the door shows open this long after the last thing in its volume.
  static constexpr float kSwingSeconds = 2.0f;
  /// Priority of the noise the player makes passing the door.
  static constexpr float kNoisePriority = 1.0f;

  /// Closes the door with its barrier and obstacle for `time` [seconds], with the locked look.
  void LockDoor(float time);
  /// Opens the way again with the closed look; `lockTime` is left as it is.
  void UnlockDoor();

  // Read-only views of the private state, for tests and tools.
  bool doorOpenForTest() const { return bDoorOpen; }
  bool doorLockedForTest() const { return bDoorLocked; }
  bool requirementMetForTest() const { return requirementMet; }
  /// [seconds]
  float openTimeForTest() const { return openTime; }
  /// [seconds]
  float lockTimeForTest() const { return lockTime; }

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;

 private:
  void SetFaces(const std::shared_ptr<eng::Material>& material);

  /// [seconds] time left before the swung door shows closed again.
  float openTime = 0.0f;
  /// [seconds] time left of an item lock.
  float lockTime = 0.0f;
  bool bDoorOpen = false;
  bool bDoorLocked = false;
  /// The player has held 2 notebooks at some time this game; never cleared.
  bool requirementMet = false;
  eng::Ref<eng::AudioSource> myAudio;
};

}  // namespace orbel
