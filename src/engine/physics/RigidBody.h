#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

class PhysicsWorld;

/// Makes the colliders of its object move under physics. Kinematic bodies are moved by their
/// transform (or a navigation agent) and push dynamic ones without being pushed back.
class RigidBody final : public Component {
 public:
  ~RigidBody() override;

  /// [units/s]
  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& velocity);

  /// [1/s] linear damping, as a fraction of velocity lost per second (values above 1 act as 1).
  float drag() const { return drag_; }
  void SetDrag(float drag);

  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);

  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool gravity);

  /// No turning from contacts: the transform's rotation is only what code sets.
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);

  /// No rising or sinking from contacts: the height is only what code sets. For a body that
  /// walks a flat floor with gravity off, which a push from below would leave in the air.
  bool freezePositionY() const { return freezePositionY_; }
  void SetFreezePositionY(bool freeze);

  /// [kg]
  float mass() const { return mass_; }
  void SetMass(float mass);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Collider;
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;  // set while the body is in the world
  void* record_ = nullptr;         // the physics world's own record
  glm::vec3 velocity_{0.0f};
  float drag_ = 0.0f;
  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  bool freezeRotation_ = true;
  bool freezePositionY_ = false;
};

}  // namespace eng
