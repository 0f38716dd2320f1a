/*
 * Moves the player and tracks the states that alter the movement. Update turns the look axis into
 * playerRotation and runs stamina, guilt and the sweep timer; FixedUpdate puts that rotation on
 * the transform and sets the body's velocity from the movement axes. The trigger callbacks raise
 * the flags that those steps and the camera read. guilt and guiltType are set together, and a new
 * rule break replaces the current one only if it lasts at least as long as what is left.
 */
#include "player/PlayerScript.h"

#include <algorithm>

#include "characters/Billboard.h"
#include "characters/OrbelScript.h"
#include "characters/PlaytimeScript.h"
#include "doors/DoorScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Slider.h"
#include "game/GameControllerScript.h"
#include "game/InspectRef.h"
#include "input/InputManager.h"
#include "screens/GameSettings.h"

namespace orbel {

namespace {

constexpr float kMovingSpeed = 0.1f;        // [units/s] above this the player counts as moving
constexpr float kExhaustedStamina = -5.0f;  // where used-up stamina settles
constexpr float kRunningGuilt = 0.1f;       // [seconds]
constexpr float kSweptSteering = 0.3f;      // share of the player's own speed while carried
constexpr float kJumpRopeLeash = 1.0f;      // [units] from the frozen spot

}  // namespace

void PlayerScript::Start() {
  rb = gameObject().GetComponent<eng::RigidBody>();
  stamina = maxStamina;
  // Takes over the heading set in the scene; otherwise the first PlayerMove would turn the player
  // to the identity rotation.
  playerRotation = transform().rotation();
  const GameSettings settings = GameSettings::Load(engine().prefs());
  mouseSensitivity = settings.lookSensitivity;
  invertLook = settings.invertLook;
}

void PlayerScript::Update() {
  MouseMove();
  StaminaCheck();
  GuiltCheck();
  // PlayerMove holds a skipping player still unless the sweeper carries them, so being swept one
  // unit or more from the frozen spot ends the minigame.
  if (jumpRope && glm::distance(transform().position(), frozenPosition) >= kJumpRopeLeash)
    DeactivateJumpRope();
  // Clears sweeping about a second after the last contact, even if no trigger exit arrives.
  if (sweepingFailsave > 0.0f)
    sweepingFailsave -= engine().time().deltaTime();
  else
    sweeping = false;
}

void PlayerScript::FixedUpdate() {
  PlayerMove();
}

// Only the stored heading changes here; PlayerMove puts it on the transform. An axis value of 4 at
// sensitivity 0.5 turns 2 degrees.
void PlayerScript::MouseMove() {
  // The look axis already delivers an amount per frame, so the turn is not scaled by time.
  const float turn =
      InputManager::Instance().GetAxis("Mouse X") * mouseSensitivity * (invertLook ? -1.0f : 1.0f);
  glm::vec3 euler = eng::Transform::ToEuler(playerRotation);
  euler.y += turn;
  playerRotation = eng::Transform::FromEuler(euler);
}

// Stamina drains only while moving with Run held and recovers only while nearly still. Walking
// leaves a positive value unchanged.
void PlayerScript::StaminaCheck() {
  const float dt = engine().time().deltaTime();
  const float speed = rb ? glm::length(rb->velocity()) : 0.0f;
  if (speed > kMovingSpeed) {
    if (InputManager::Instance().GetButton("Run") && stamina > 0.0f)
      stamina -= staminaRate * dt;
    // Dropping below 0 costs a fixed penalty: -0.1 becomes -5, and at a rate of 10 the player must
    // stand for half a second to get back to 0. Moving too early, say at -3, sets it back to -5.
    if (stamina < 0.0f && stamina > kExhaustedStamina)
      stamina = kExhaustedStamina;
  } else if (stamina < maxStamina) {
    stamina += staminaRate * dt;
  }
  // Skips the division when maxStamina is 0. The bar takes a percentage, so 25 of 50 is sent as
  // 50.
  if (staminaBar && maxStamina != 0.0f)
    staminaBar->SetValue(stamina / maxStamina * 100.0f);
}

void PlayerScript::GuiltCheck() {
  if (guilt > 0.0f)
    guilt -= engine().time().deltaTime();
}

void PlayerScript::PlayerMove() {
  // Must come first, since forward() and right() below are read from this transform.
  transform().SetRotation(playerRotation);
  InputManager& input = InputManager::Instance();
  const float bodySpeed = rb ? glm::length(rb->velocity()) : 0.0f;
  if (stamina > 0.0f && input.GetButton("Run")) {
    playerSpeed = runSpeed;
    // Tests the body's real speed, so holding Run while standing still breaks no rule. Each fixed
    // step tops the guilt up to 0.1 seconds, and a longer guilt keeps its time and type.
    if (bodySpeed > kMovingSpeed && guilt <= kRunningGuilt) {
      guilt = kRunningGuilt;
      guiltType = "running";
    }
  } else {
    playerSpeed = stamina > 0.0f ? walkSpeed : slowSpeed;
  }

  const float v = input.GetAxis("Vertical");
  const float h = input.GetAxis("Horizontal");
  // Capping at 1 keeps diagonals from being faster: (1, 1) has length 1.41 but counts as 1, while
  // a half-pushed stick gives 0.5. The direction is normalized separately and carries only the
  // heading.
  const float strength = std::min(glm::length(glm::vec2(v, h)), 1.0f);
  const glm::vec3 forwardPart = v != 0.0f ? v * transform().forward() : glm::vec3(0.0f);
  const glm::vec3 sidePart = h != 0.0f ? h * transform().right() : glm::vec3(0.0f);
  glm::vec3 direction = forwardPart + sidePart;
  // Normalizing a zero vector would divide by zero and put NaN into the velocity.
  if (glm::length(direction) > 0.0f)
    direction = glm::normalize(direction);

  if (!rb)
    return;
  // Sweeping is tested before the jump rope, so the sweeper can drag a skipping player along. At
  // playerSpeed 10 and full input, the player adds 3 units/s to the carried velocity.
  if (sweeping) {
    const glm::vec3 carried = gottaSweep ? gottaSweep->velocity() : glm::vec3(0.0f);
    rb->SetVelocity(carried + direction * strength * playerSpeed * kSweptSteering);
  } else if (jumpRope) {
    rb->SetVelocity(glm::vec3(0.0f));
  } else {
    rb->SetVelocity(direction * strength * playerSpeed);
  }
}

// An equal amount also replaces the record, which lets a repeated break restart its time. With 2
// seconds left, a break worth 1 changes neither time nor type.
void PlayerScript::ResetGuilt(const std::string& type, float amount) {
  if (amount >= guilt) {
    guilt = amount;
    guiltType = type;
  }
}

void PlayerScript::ActivateJumpRope() {
  if (jumpRopeScreen)
    jumpRopeScreen->SetActive(true);
  jumpRope = true;
  // The leash test in Update measures from this spot.
  frozenPosition = transform().position();
}

void PlayerScript::DeactivateJumpRope() {
  if (jumpRopeScreen)
    jumpRopeScreen->SetActive(false);
  jumpRope = false;
}

void PlayerScript::OnTriggerEnter(eng::Collider& other) {
  const std::string& name = other.gameObject().name();
  // With no game controller set, debug mode counts as off and the touch ends the game.
  if (name == "Orbel" && !(gc && gc->debugMode)) {
    gameOver = true;
    // Without its billboard the teacher stops turning, so the game-over view shows it close up.
    if (orbel) {
      if (auto* billboard = orbel->gameObject().GetComponentInChildren<Billboard>(true))
        billboard->SetEnabled(false);
    }
  } else if (name == "Playtime" && !jumpRope && playtime && playtime->playCool <= 0.0f) {
    ActivateJumpRope();
  }
}

void PlayerScript::OnTriggerStay(eng::Collider& other) {
  if (other.gameObject().name() == "Gotta Sweep") {
    sweeping = true;
    // Each contact restarts the countdown that Update runs.
    sweepingFailsave = 1.0f;
  }
}

void PlayerScript::OnTriggerExit(eng::Collider& other) {
  const std::string& name = other.gameObject().name();
  if (name == "Office Trigger") {
    // Leaving the office costs as much guilt as the door's lock has left: 10 seconds of lock
    // against 2 of guilt gives 10 seconds of "escape".
    if (door && door->lockTime >= guilt) {
      guilt = door->lockTime;
      guiltType = "escape";
    }
  } else if (name == "Gotta Sweep") {
    sweeping = false;
  }
}

void PlayerScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("gc", InspectTarget(gc));
  sink.Reference("orbel", InspectTarget(orbel));
  sink.Reference("door", InspectTarget(door));
  sink.Reference("playtime", InspectTarget(playtime));
  sink.Field("gameOver", gameOver);
  sink.Field("jumpRope", jumpRope);
  sink.Field("sweeping", sweeping);
  sink.Field("sweepingFailsave", sweepingFailsave);
  sink.Field("playerRotation", eng::Transform::ToEuler(playerRotation));
  sink.Field("frozenPosition", frozenPosition);
  sink.Field("mouseSensitivity", mouseSensitivity);
  sink.Field("invertLook", invertLook);
  sink.Field("walkSpeed", walkSpeed);
  sink.Field("runSpeed", runSpeed);
  sink.Field("slowSpeed", slowSpeed);
  sink.Field("maxStamina", maxStamina);
  sink.Field("staminaRate", staminaRate);
  sink.Field("guilt", guilt);
  sink.Field("playerSpeed", playerSpeed);
  sink.Field("stamina", stamina);
  sink.Reference("rb", InspectTarget(rb));
  sink.Reference("gottaSweep", InspectTarget(gottaSweep));
  sink.Reference("staminaBar", InspectTarget(staminaBar));
  sink.Field("guiltType", guiltType);
  sink.Reference("jumpRopeScreen", InspectTarget(jumpRopeScreen));
}

// Both copies must be written: with the transform alone, the next PlayerMove would turn the player
// back to the old heading.
void PlayerScript::SetPlayerRotation(const glm::quat& rotation) {
  playerRotation = rotation;
  transform().SetRotation(rotation);
}

}  // namespace orbel
