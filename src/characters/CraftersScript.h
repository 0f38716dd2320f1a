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
class AudioClip;
class AudioSource;
class GameObject;
class NavMeshAgent;
class Renderer;
class SpriteRenderer;
struct Sprite;
}  // namespace eng

namespace orbel {

class GameControllerScript;

/// Crafters keeps its distance: the steering volumes send it towards or away from the player,
/// and its body shows only far from the player or for a moment after the player turned away.
/// Once the player holds every notebook, a second of being looked at makes it angry: it rushes
/// at the player ever faster and, on contact, moves the player and the teacher to fixed spots of
/// the school and is gone for the rest of the game.
///
/// Its own object carries the navigation agent, the audio source and a trigger volume that
/// meets the player's collider.
class CraftersScript : public eng::Component, public eng::Inspectable {
 public:
  /// Notebooks the player must hold before looks count.
  static constexpr int kNotebooksToWake = 7;
  /// [seconds of looking] at which Crafters turns angry.
  static constexpr float kAngerToRush = 1.0f;
  /// [per second] anger lost while the player is not looking.
  static constexpr float kCalmRate = 0.1f;
  /// [units] the look ray starts this far above Crafters' position.
  static constexpr float kEyeHeight = 1.0f;
  /// [units/s per second] an angry Crafters speeds up this fast, without limit.
  static constexpr float kRushAcceleration = 60.0f;
  /// [seconds] the body shows this long after the player left a steering volume.
  static constexpr float kFleeShowTime = 3.0f;
  /// [units] the body shows only this close to its destination...
  static constexpr float kShowNearDestination = 20.0f;
  /// [units] ...and at least this far from the player.
  static constexpr float kShowFarFromPlayer = 60.0f;
  /// [world x, z] where contact puts the player, at the player's own height.
  static constexpr float kPlayerDropX = 5.0f;
  static constexpr float kPlayerDropZ = 80.0f;
  /// [world x, z] where contact puts the teacher, at the teacher's own height.
  static constexpr float kTeacherDropX = 5.0f;
  static constexpr float kTeacherDropZ = 125.0f;

  /// [world x, z] this school's drop places: the player's and the teacher's.
  glm::vec2 playerDrop{kPlayerDropX, kPlayerDropZ};
  glm::vec2 teacherDrop{kTeacherDropX, kTeacherDropZ};
  /// Crafters is rushing at the player; never cleared.
  bool angry = false;
  /// The last look test found the player looking at Crafters.
  bool gettingAngry = false;
  /// [seconds of looking] 1 makes Crafters angry; lowered while not looked at, may go below 0.
  float anger = 0.0f;
  eng::Ref<eng::Transform> player;
  eng::Ref<eng::Transform> orbel;
  eng::Ref<eng::NavMeshAgent> orbelAgent;
  /// The visible body, shown and hidden by the distances and the flee time.
  eng::Ref<eng::GameObject> sprite;
  /// Reads `notebooks`; `DespawnCrafters()` removes Crafters after contact.
  eng::Ref<GameControllerScript> gc;
  /// Must be in the main camera's view for a look to count.
  eng::Ref<eng::Renderer> craftersRenderer;
  /// Shows `angrySprite` once Crafters is angry.
  eng::Ref<eng::SpriteRenderer> spriteImage;
  std::shared_ptr<eng::Sprite> angrySprite;
  /// Said once when Crafters turns angry.
  std::shared_ptr<eng::AudioClip> aud_Intro;
  /// Played over and over while Crafters rushes.
  std::shared_ptr<eng::AudioClip> aud_Loop;
  /// Layers the look ray can hit; nothing until the scene sets it. It must include the player's
  /// layer and leave out Crafters' own.
  std::uint32_t mask = eng::LayerMask::kNothing;

  /// Sends Crafters to `location`, unless it is angry. `flee`: the player left a steering
  /// volume, so the body shows for the next 3 seconds whatever the distances.
  void GiveLocation(const glm::vec3& location, bool flee);

  // Read-only views of the private state, for tests and tools.
  /// [seconds]
  float forceShowTimeForTest() const { return forceShowTime; }

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;

 private:
  /// Whether the body is shown now.
  bool SpriteShown() const;
  void ShowSprite(bool shown);
  /// Turns angry: the intro line and the angry look.
  void BecomeAngry();
  /// A contact report: catches the player when it is the player and Crafters is angry.
  void TouchPlayer(eng::Collider& other);
  /// Contact with the player while angry: both moved, Crafters gone.
  void CatchPlayer();

  /// [seconds] left during which the body shows whatever the distances.
  float forceShowTime = 0.0f;
  eng::Ref<eng::NavMeshAgent> agent;
  eng::Ref<eng::AudioSource> audioDevice;
};

}  // namespace orbel
