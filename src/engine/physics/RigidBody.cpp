/*
 * Stores a body's physics settings and passes changes on to the physics world while the body is in
 * it. A null `world_` means the body is outside, so a setter then just updates its field.
 * `OnEnable` hands the whole object to the world, and `OnDisable` or the destructor takes it out
 * again.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
constexpr float kMinMass = 1e-4f;  // [kg] Bullet treats mass 0 as static
}  // namespace

RigidBody::~RigidBody() {
  if (world_ != nullptr)
    world_->RemoveBody(*this);
}

glm::vec3 RigidBody::velocity() const {
  // Inside the world the simulation can change the velocity, so `velocity_` may be out of date
  // there.
  return world_ != nullptr ? world_->BodyVelocity(*this) : velocity_;
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
  if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y) || !std::isfinite(velocity.z)) {
    return;
  }
  velocity_ = velocity;
  if (world_ != nullptr)
    world_->SetBodyVelocity(*this, velocity);
}

void RigidBody::SetDrag(float drag) {
  // The finite check comes first because `std::max(NaN, 0.0f)` would return NaN.
  drag_ = std::isfinite(drag) ? std::max(drag, 0.0f) : drag_;
  if (world_ != nullptr)
    world_->BodyChanged(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
  if (isKinematic_ == kinematic)
    return;
  isKinematic_ = kinematic;
  if (world_ != nullptr)
    world_->BodyChanged(*this);
}

void RigidBody::SetUseGravity(bool gravity) {
  if (useGravity_ == gravity)
    return;
  useGravity_ = gravity;
  if (world_ != nullptr)
    world_->BodyChanged(*this);
}

void RigidBody::SetFreezeRotation(bool freeze) {
  if (freezeRotation_ == freeze)
    return;
  freezeRotation_ = freeze;
  if (world_ != nullptr)
    world_->BodyChanged(*this);
}

void RigidBody::SetFreezePositionY(bool freeze) {
  if (freezePositionY_ == freeze)
    return;
  freezePositionY_ = freeze;
  if (world_ != nullptr)
    world_->BodyChanged(*this);
}

void RigidBody::SetMass(float mass) {
  // A mass of 0 or less becomes 1e-4; NaN or infinity keeps the old mass.
  mass_ = std::isfinite(mass) ? std::max(mass, kMinMass) : mass_;
  if (world_ != nullptr)
    world_->BodyChanged(*this);
}

void RigidBody::OnEnable() {
  engine().physics().AddBody(*this);
}

void RigidBody::OnDisable() {
  if (world_ != nullptr)
    world_->RemoveBody(*this);
}

}  // namespace eng
