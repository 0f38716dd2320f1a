/*
 * Works in two steps: Update advances the jump and reads the look-behind button, then LateUpdate
 * builds the camera's position and rotation from those values and the player's transform. The
 * offset taken in Start is the base of the following position.
 */
#include "player/CameraScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/InspectRef.h"
#include "input/InputManager.h"
#include "player/PlayerScript.h"

namespace orbel {

namespace {
constexpr float kFaceHeight = 1.6f;  // [units] the teacher's face above its position
}

// The offset is kept in world axes and does not turn with the player.
void CameraScript::Start() {
  if (player)
    offset = transform().position() - player->transform().position();
}

void CameraScript::Update() {
  InputManager& input = InputManager::Instance();
  if (ps && ps->jumpRope) {
    const float dt = engine().time().deltaTime();
    // Velocity changes before height: with velocity 5, gravity 10 and a step of 0.1, velocity
    // becomes 4 and height grows by 0.4.
    velocity -= gravity * dt;
    jumpHeight += velocity * dt;
    // A jump can start only on the ground. Velocity keeps falling while grounded, but the clamp
    // holds the height at 0 and the next jump overwrites it. The new speed first moves the camera
    // in the following frame.
    if (jumpHeight <= 0.0f) {
      jumpHeight = 0.0f;
      if (input.GetButtonDown("Jump"))
        velocity = initVelocity;
    }
    jumpHeightV3 = glm::vec3(0.0f, jumpHeight, 0.0f);
  } else {
    lookBehind = input.GetButton("Look Behind") ? 180 : 0;
  }
}

void CameraScript::LateUpdate() {
  eng::Transform& self = transform();
  const bool gameOver = ps && ps->gameOver;
  const bool jumpRope = ps && ps->jumpRope;
  // Done ahead of the game-over branch, so the camera still follows the player if there is no
  // teacher to show.
  if (player)
    self.SetPosition(player->transform().position() + offset);

  if (gameOver) {
    // Facing the teacher from one unit in front, at the height of its face.
    if (orbel) {
      const glm::vec3 face = orbel->position() + glm::vec3(0.0f, kFaceHeight, 0.0f);
      self.SetPosition(face + orbel->forward());
      self.LookAt(face);
    }
    return;
  }
  if (!player)
    return;
  const eng::Transform& target = player->transform();
  if (jumpRope) {
    // The jump is the camera's alone; looking behind is not possible while skipping.
    self.SetPosition(target.position() + offset + jumpHeightV3);
    self.SetRotation(target.rotation());
  } else {
    // Multiplying on the right turns the camera about the player's own up axis.
    self.SetRotation(target.rotation() * eng::Transform::FromEuler(glm::vec3(
                                             0.0f, static_cast<float>(lookBehind), 0.0f)));
  }
}

void CameraScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("player", InspectTarget(player));
  sink.Reference("ps", InspectTarget(ps));
  sink.Reference("orbel", InspectTarget(orbel));
  sink.Field("initVelocity", initVelocity);
  sink.Field("velocity", velocity);
  sink.Field("gravity", gravity);
  sink.Field("lookBehind", lookBehind);
  sink.Field("offset", offset);
  sink.Field("jumpHeight", jumpHeight);
  sink.Field("jumpHeightV3", jumpHeightV3);
}

}  // namespace orbel
