#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

class PhysicsWorld;
class RigidBody;

/// A collision shape on a game object. Without a `RigidBody` on the object (or a parent) it is
/// static: it follows its transform but is never pushed. `isTrigger` makes it a trigger volume:
/// no contact response, trigger calls on both objects instead.
///
/// Trigger calls need a rigid body (dynamic or kinematic) on at least one of the two objects;
/// navigation agents get a kinematic one for that reason.
class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);

  /// [units, local] offset of the shape from the object's origin.
  glm::vec3 center() const { return center_; }
  void SetCenter(const glm::vec3& center);

  /// The rigid body this collider moves with (the nearest enabled one on its object or a parent),
  /// or null for a static collider.
  RigidBody* attachedRigidbody() const;

  /// World-space axis-aligned bounds of the shape.
  struct Bounds {
    glm::vec3 min;
    glm::vec3 max;
  };
  virtual Bounds worldBounds() const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  /// The shape changed: the physics world rebuilds it.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  glm::vec3 center_{0.0f};
  PhysicsWorld* world_ = nullptr;  // set while the collider is in the world
  void* body_ = nullptr;           // the physics world's own record
};

/// A box; `size` is the full extent along each local axis, scaled by the object's scale.
class BoxCollider final : public Collider {
 public:
  glm::vec3 size() const { return size_; }
  void SetSize(const glm::vec3& size);
  Bounds worldBounds() const override;

 private:
  glm::vec3 size_{1.0f};
};

/// A sphere; `radius` is scaled by the largest axis of the object's scale.
class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  Bounds worldBounds() const override;

 private:
  float radius_ = 0.5f;
};

/// An upright capsule (along local Y): `height` is the full height including both caps.
class CapsuleCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  Bounds worldBounds() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

}  // namespace eng
