#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"

namespace eng {

class GameObject;

/// Placement of a game object: local position, rotation and scale relative to its parent.
///
/// Axes follow the game's world: +Y is up, +Z is forward, +X is right (left-handed). A yaw of
/// +90 degrees turns the forward direction from +Z to +X. Euler angles are degrees, applied
/// roll (Z), then pitch (X), then yaw (Y), and are read back in the range [0, 360).
///
/// Every change of placement or parent (and a parent's destruction) lists the transform once
/// with its engine as moved, so the physics world re-reads only what moved (see
/// `Engine::TakeMovedTransforms`); a listed transform stands for its whole subtree.
class Transform final : public Object {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  ~Transform() override;

  GameObject& gameObject() const { return owner_; }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Re-parents this transform (null makes it a root). With `worldPositionStays` the world
  /// placement is kept; otherwise the local values are kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  /// Direct child with this name, or null.
  Transform* Find(std::string_view childName) const;
  Transform& root();
  bool IsChildOf(const Transform& ancestor) const;

  // Local placement.
  glm::vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Moved();
  }
  glm::quat localRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    Moved();
  }
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Moved();
  }
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // World placement.
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  /// World scale, ignoring any shear from rotated, non-uniformly scaled parents.
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  /// Turns so that forward points at `target` (world point) with `worldUp` as up.
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
  void Translate(const glm::vec3& worldOffset) { SetPosition(position() + worldOffset); }
  void Rotate(const glm::vec3& eulerDegrees);

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

  /// Euler angles (degrees, roll-pitch-yaw order as above) of a rotation, each in [0, 360).
  static glm::vec3 ToEuler(const glm::quat& q);
  static glm::quat FromEuler(const glm::vec3& degrees);

 private:
  friend class Engine;

  /// Lists this transform with the engine as moved, unless it already is.
  void Moved() {
    if (movedSlot_ < 0)
      ListMoved();
  }
  void ListMoved();

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  int movedSlot_ = -1;  // index in the engine's list of moved transforms while listed
};

}  // namespace eng
