#pragma once

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class NavMeshAgent;
class RigidBody;
class Slider;
}  // namespace eng

namespace orbel {

class DoorScript;
class GameControllerScript;
class OrbelScript;
class PlaytimeScript;

/// The player: turning and walking from the virtual input, stamina used up by running, the
/// record of broken school rules (guilt), the jump-rope freeze, being carried by the sweeping
/// character, and the game-over flag raised by the teacher's touch.
class PlayerScript : public eng::Component, public eng::Inspectable {
 public:
  eng::Ref<GameControllerScript> gc;
  eng::Ref<OrbelScript> orbel;
  /// The Principal's office door.
  eng::Ref<DoorScript> door;
  eng::Ref<PlaytimeScript> playtime;
  bool gameOver = false;
  bool jumpRope = false;
  bool sweeping = false;
  /// [seconds] left before `sweeping` is cleared without a new contact.
  float sweepingFailsave = 0.0f;
  glm::vec3 frozenPosition{0.0f};
  /// [degrees per unit of the look axis]
  float mouseSensitivity = 0.0f;
  /// A look input to the right turns left (the player's setting, read at start).
  bool invertLook = false;
  float walkSpeed = 0.0f;  ///< [units/s]
  float runSpeed = 0.0f;   ///< [units/s]
  float slowSpeed = 0.0f;  ///< [units/s] once stamina is used up
  float maxStamina = 0.0f;
  /// [per second] stamina used while running and restored while standing still.
  float staminaRate = 0.0f;
  /// [seconds] left during which the last rule break still counts.
  float guilt = 0.0f;
  float stamina = 0.0f;
  eng::Ref<eng::RigidBody> rb;
  eng::Ref<eng::NavMeshAgent> gottaSweep;
  eng::Ref<eng::Slider> staminaBar;
  /// "running", "faculty", "food", "drink" or "escape"; empty until the first rule break.
  std::string guiltType;
  eng::Ref<eng::GameObject> jumpRopeScreen;

  /// Records a rule break when `amount` [seconds] is at least the guilt still running.
  void ResetGuilt(const std::string& type, float amount);
  void ActivateJumpRope();
  void DeactivateJumpRope();

  void MouseMove();
  void StaminaCheck();
  void GuiltCheck();
  void PlayerMove();

  /// Turns the player at once (scripts, teleports): the heading it keeps and its transform.
  void SetPlayerRotation(const glm::quat& rotation);

  glm::quat playerRotationForTest() const { return playerRotation; }
  /// [units/s]
  float playerSpeedForTest() const { return playerSpeed; }

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

 private:
  glm::quat playerRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float playerSpeed = 0.0f;
};

}  // namespace orbel
