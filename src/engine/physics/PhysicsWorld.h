#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

class Collider;
class Engine;
class RigidBody;
class Transform;

/// The physics world (Bullet): the colliders and rigid bodies of all loaded objects, one
/// simulation step per fixed step, trigger calls after it, and ray casts.
///
/// Each `FixedStep`:
///   1. colliders and bodies enabled or changed since the last step join the world; moved
///      transforms of static colliders and kinematic bodies are pushed in (a dynamic body whose
///      transform was set by code jumps there, keeping its velocity)
///   2. one simulation step of `Time::kFixedDeltaTime`
///   3. dynamic bodies' placements are written back to their transforms
///   4. trigger contacts are compared with the last step's and reported: enter and stay in the
///      step a contact begins, stay in each later step, exit once when it ends
///
/// A contact counts when at least one of the two colliders is a trigger and at least one has a
/// rigid body (dynamic or kinematic), and the shapes really overlap. A collider that is disabled,
/// deactivated or destroyed while in contact ends its contacts at once: the other side gets its
/// exit then (after the current trigger call, when that is what disabled it).
class PhysicsWorld final : public EngineSystem {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// [units/s^2] pulls every dynamic body that uses gravity; (0, -9.81, 0) by default.
  glm::vec3 gravity() const { return gravity_; }
  void SetGravity(const glm::vec3& gravity);

  /// Nearest collider hit by the ray from `origin` along `direction` (any length but zero),
  /// within `maxDistance` [units] (infinity: unlimited), on a layer in `layerMask`.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance = kInfinity,
                                    std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                                    QueryTriggers triggers = QueryTriggers::kCollide);
  /// Every collider the ray hits, nearest first; same arguments as `Raycast`.
  std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance = kInfinity,
                                     std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::kCollide);

  /// Pushes transforms moved since the last step into the world now. Ray casts do this first
  /// themselves while `autoSyncTransforms` is on (the default).
  void SyncTransforms();
  bool autoSyncTransforms() const { return autoSyncTransforms_; }
  void SetAutoSyncTransforms(bool sync) { autoSyncTransforms_ = sync; }

  /// The colliders in the world (enabled, on active objects), in the order they were enabled.
  std::vector<Collider*> colliders() const;

  void FixedStep() override;

 private:
  friend class Collider;
  friend class RigidBody;
  struct Impl;

  // Called by colliders and rigid bodies as they are enabled, changed, disabled and destroyed.
  void AddCollider(Collider& collider);
  /// With `reportExits`, colliders touching it get their exit calls.
  void RemoveCollider(Collider& collider, bool reportExits);
  void ColliderChanged(Collider& collider);
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  void BodyChanged(RigidBody& body);
  glm::vec3 BodyVelocity(const RigidBody& body) const;
  /// The body in the world on `from`'s object or its nearest parent that has one.
  RigidBody* AttachedBody(const Transform& from) const;
  void SetBodyVelocity(RigidBody& body, const glm::vec3& velocity);

  // Trigger calls.
  void UpdateTriggers();
  void FlushPendingExits();

  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  bool autoSyncTransforms_ = true;
};

}  // namespace eng
