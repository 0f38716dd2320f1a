/*
 * Keeps colliders and the physics world in step and works out the bounds of each shape. Enabling a
 * collider hands it to the world and disabling takes it out again. Setters store their value first
 * and then report the change, which reaches the world only while `world_` is set, so a collider
 * outside it can be set up freely. Bounds are computed from the current transform on every call.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {

// Shapes must keep some extent: Bullet's shapes misbehave at zero size.
constexpr float kMinExtent = 1e-4f;

// NaN and infinities keep the old value, negatives become zero: with a fallback of 0.5, NaN gives
// 0.5 and -2 gives 0.
float Sanitized(float value, float fallback) {
  return std::isfinite(value) ? std::max(value, 0.0f) : fallback;
}

// Needs at least one point, since the first one seeds both corners.
Collider::Bounds BoundsOfPoints(const glm::vec3* points, int count) {
  Collider::Bounds b{points[0], points[0]};
  for (int i = 1; i < count; ++i) {
    b.min = glm::min(b.min, points[i]);
    b.max = glm::max(b.max, points[i]);
  }
  return b;
}

}  // namespace

Collider::~Collider() {
  // Torn down without OnDisable (the engine is closing): leave quietly.
  if (world_ != nullptr)
    world_->RemoveCollider(*this, false);
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger)
    return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

RigidBody* Collider::attachedRigidbody() const {
  return engine().physics().AttachedBody(transform());
}

void Collider::OnEnable() {
  engine().physics().AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_ != nullptr)
    world_->RemoveCollider(*this, true);
}

void Collider::ShapeChanged() {
  if (world_ != nullptr)
    world_->ColliderChanged(*this);
}

void BoxCollider::SetSize(const glm::vec3& size) {
  size_ =
      glm::vec3(Sanitized(size.x, size_.x), Sanitized(size.y, size_.y), Sanitized(size.z, size_.z));
  ShapeChanged();
}

Collider::Bounds BoxCollider::worldBounds() const {
  const Transform& t = transform();
  const glm::vec3 half = size_ * 0.5f;
  glm::vec3 corners[8];
  for (int i = 0; i < 8; ++i) {
    // The low three bits of `i` pick the signs, so 5 (binary 101) gives (1, -1, 1). All eight
    // corners are needed because under rotation any of them can be the outermost.
    const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    corners[i] = t.TransformPoint(center() + sign * half);
  }
  return BoundsOfPoints(corners, 8);
}

void SphereCollider::SetRadius(float radius) {
  radius_ = Sanitized(radius, radius_);
  ShapeChanged();
}

Collider::Bounds SphereCollider::worldBounds() const {
  const Transform& t = transform();
  // Mirrored objects have negative scale, and only its size matters here: radius 0.5 at scale (1,
  // -3, 2) gives 1.5.
  const glm::vec3 scale = glm::abs(t.lossyScale());
  const float r = std::max(radius_ * std::max({scale.x, scale.y, scale.z}), kMinExtent);
  const glm::vec3 c = t.TransformPoint(center());
  return {c - glm::vec3(r), c + glm::vec3(r)};
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = Sanitized(radius, radius_);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = Sanitized(height, height_);
  ShapeChanged();
}

Collider::Bounds CapsuleCollider::worldBounds() const {
  const Transform& t = transform();
  const glm::vec3 scale = glm::abs(t.lossyScale());
  const float r = std::max(radius_ * std::max(scale.x, scale.z), kMinExtent);
  // Half the distance between the cap centres. Height 2 and radius 0.5 at unit scale give 0.5; a
  // height below twice the radius gives 0, which leaves a sphere.
  const float halfSegment = std::max(height_ * scale.y * 0.5f - r, 0.0f);
  const glm::vec3 c = t.TransformPoint(center());
  // Only the rotation is applied, as the scale is already in `halfSegment`.
  const glm::vec3 axis = t.rotation() * glm::vec3(0.0f, halfSegment, 0.0f);
  const glm::vec3 ends[2] = {c - axis, c + axis};
  Bounds b = BoundsOfPoints(ends, 2);
  // A cap reaches `r` along each world axis however the capsule is turned.
  b.min -= glm::vec3(r);
  b.max += glm::vec3(r);
  return b;
}

}  // namespace eng
