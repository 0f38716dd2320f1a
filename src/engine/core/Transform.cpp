/*
 * Places objects in a tree: local values are stored, and world values are worked out from them on
 * demand by recursing up the parent links, so no cached matrix can go stale. The world setters go
 * the other way, turning a world value into a local one through the parent and then calling
 * Moved(). That lists the transform with the engine once, until its slot is cleared. Parent and
 * child links are raw pointers kept in step by SetParent and the destructor.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {

namespace {

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f)
    d += 360.0f;
  // Values a hair under 360 from rounding read as 0, like a fresh object.
  if (d >= 359.9999f)
    d = 0.0f;
  return d;
}

}  // namespace

Transform::~Transform() {
  // The engine's moved list refers to this object, so it has to be taken off before the memory
  // goes away.
  if (movedSlot_ >= 0)
    owner_.engine().ForgetMoved(*this);
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  // Orphans now stand where their own local placement puts them.
  for (Transform* child : children_) {
    child->parent_ = nullptr;
    child->Moved();
  }
}

void Transform::ListMoved() {
  owner_.engine().NoteMoved(*this);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this)
    return;
  if (newParent != nullptr && newParent->IsChildOf(*this))
    return;  // would make a cycle
  // World values are read while the old parent is still linked; after the relink they would
  // already be measured under the new one.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  const bool wasActive = owner_.activeInHierarchy();
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = newParent;
  if (parent_ != nullptr)
    parent_->children_.push_back(this);
  Moved();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // World scale 2 under a parent scale of 4 gives local scale 0.5. The floor of 1e-6 keeps a
    // parent scale of 0 from dividing by zero. No further Moved() is needed, as this transform is
    // already listed.
    const glm::vec3 parentScale = parent_ != nullptr ? parent_->lossyScale() : glm::vec3(1.0f);
    localScale_ = worldScale / glm::max(parentScale, glm::vec3(1e-6f));
  }
  owner_.OnHierarchyChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount())
    return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view childName) const {
  for (Transform* child : children_) {
    if (child->gameObject().name() == childName)
      return child;
  }
  return nullptr;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr)
    t = t->parent_;
  return *t;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &ancestor)
      return true;
  }
  return false;
}

glm::vec3 Transform::localEulerAngles() const {
  return ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  localRotation_ = FromEuler(degrees);
  Moved();
}

glm::vec3 Transform::position() const {
  if (parent_ == nullptr)
    return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(const glm::vec3& p) {
  localPosition_ = parent_ == nullptr ? p : parent_->InverseTransformPoint(p);
  Moved();
}

glm::quat Transform::rotation() const {
  if (parent_ == nullptr)
    return localRotation_;
  return glm::normalize(parent_->rotation() * localRotation_);
}

void Transform::SetRotation(const glm::quat& q) {
  const glm::quat n = glm::normalize(q);
  // World rotation is parent * local, so the parent's inverse goes on the left: a world yaw of 120
  // under a parent yaw of 90 leaves a local yaw of 30.
  localRotation_ = parent_ == nullptr ? n : glm::normalize(glm::inverse(parent_->rotation()) * n);
  Moved();
}

glm::vec3 Transform::eulerAngles() const {
  return ToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
  SetRotation(FromEuler(degrees));
}

glm::vec3 Transform::lossyScale() const {
  if (parent_ == nullptr)
    return localScale_;
  return parent_->lossyScale() * localScale_;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 dir = target - position();
  // Within about 1e-6 units of the target there is no direction to normalise, so the rotation
  // stays as it was.
  if (glm::dot(dir, dir) < 1e-12f)
    return;
  const glm::vec3 f = glm::normalize(dir);
  glm::vec3 up = worldUp;
  // Looking straight along the up vector leaves the heading undefined: pick any other up.
  if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f)
    up = glm::vec3(0, 0, 1);
  SetRotation(glm::quatLookAtLH(f, up));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
  // Multiplying on the right turns about the transform's own axes, not its parent's.
  localRotation_ = glm::normalize(localRotation_ * FromEuler(eulerDegrees));
  Moved();
}

glm::mat4 Transform::localToWorldMatrix() const {
  // Read right to left: scale, rotate, then translate, with the parent's matrix applied last.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                glm::scale(glm::mat4(1.0f), localScale_);
  if (parent_ != nullptr)
    m = parent_->localToWorldMatrix() * m;
  return m;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  // Uses rotation only, so scale and position have no effect and the vector keeps its length.
  return glm::inverse(rotation()) * world;
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
  // Decompose R = Ry(yaw) * Rx(pitch) * Rz(roll).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row].
  const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw = 0.0f;
  float roll = 0.0f;
  // Near a pitch of 90 or -90 the terms below shrink towards zero and atan2 loses its meaning.
  // There roll stays 0: pitch 90, yaw 50, roll 20 reads back as pitch 90, yaw 30, roll 0.
  if (std::abs(sinPitch) < 0.99999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the roll into the yaw.
    yaw = std::atan2(-m[0][2], m[0][0]);
  }
  return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
  const glm::quat qx = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
  // The rightmost factor acts first. This order must match the decomposition in ToEuler, or angles
  // would not survive a round trip.
  return glm::normalize(qy * qx * qz);
}

}  // namespace eng
