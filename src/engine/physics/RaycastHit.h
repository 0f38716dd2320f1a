#pragma once

#include <glm/glm.hpp>

namespace eng {

class Collider;
class GameObject;
class RigidBody;
class Transform;

/// Whether a ray cast hits trigger volumes.
enum class QueryTriggers {
  kCollide,  ///< triggers are hit like any other collider (the default)
  kIgnore,   ///< rays pass through triggers
};

/// What a ray cast hit. The pointers are valid until the end of the frame (destroys are applied
/// then); keep a `Ref<>` to hold on longer.
struct RaycastHit {
  Collider* collider = nullptr;
  /// The collider's own object (not the object of its rigid body).
  GameObject* gameObject = nullptr;
  /// The collider's transform.
  Transform* transform = nullptr;
  /// The rigid body the collider moves with, or null for a static collider.
  RigidBody* rigidbody = nullptr;
  /// [world] where the ray met the surface.
  glm::vec3 point{0.0f};
  /// [world, unit] surface normal at `point`.
  glm::vec3 normal{0.0f};
  /// [units] from the ray's origin to `point`.
  float distance = 0.0f;
};

}  // namespace eng
