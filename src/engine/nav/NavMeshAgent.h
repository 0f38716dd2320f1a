#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

class NavSystem;

/// Walks its object over the navigation mesh. The agent joins the crowd when it is enabled and a
/// mesh exists (if the mesh is baked later, it joins then), and moves once per physics step;
/// after each step the object's position is the agent's (mesh height plus `baseOffset`) and, with
/// `updateRotation`, it turns towards where it is going at `angularSpeed`.
///
/// On `Awake` an object without a `RigidBody` gets a kinematic one without gravity, so its
/// colliders take part in trigger calls.
///
/// Moving the object's transform by code counts as a `Warp` at the next physics step.
/// Tuning fields may be changed at any time; they take effect in the next step.
class NavMeshAgent final : public Component {
 public:
  float speed = 3.5f;             ///< [units/s] top walking speed; 0 stands still at once
  float acceleration = 8.0f;      ///< [units/s^2] how fast the velocity changes
  float angularSpeed = 120.0f;    ///< [degrees/s] turning rate when facing the walk direction
  float stoppingDistance = 0.0f;  ///< [units] stop this close to the destination
  float radius = 1.0f;            ///< [units] keeps other agents this far away
  float height = 2.0f;            ///< [units]
  float baseOffset = 0.0f;        ///< [units] the object's origin sits this far above the mesh
  bool updateRotation = true;

  /// Sets where to walk to (the nearest mesh point to `target`). Returns false when the agent
  /// is not on a mesh yet (the destination is kept and walked to once it joins) or `target` is
  /// not near the mesh.
  bool SetDestination(const glm::vec3& target);
  /// [units, world] the destination, on the mesh where it could be placed there.
  glm::vec3 destination() const { return destination_; }
  bool hasDestination() const { return hasDestination_; }
  /// Forgets the destination; the agent slows to a stop.
  void ResetPath();

  /// [units/s] current velocity (zero when not on a mesh).
  glm::vec3 velocity() const;
  /// Pushes the agent: in the next physics step it moves by exactly this velocity (speed limits
  /// do not apply), then it goes back to its path with this as its current velocity.
  void SetVelocity(const glm::vec3& velocity);

  /// Moves the agent to the nearest mesh point to `position` at once, without walking; it starts
  /// from rest there and keeps its destination. Returns false (and stays) when there is no mesh
  /// point near `position`.
  bool Warp(const glm::vec3& position);

  /// A stopped agent slows to a stop and keeps its destination; resuming walks on to it.
  bool isStopped() const { return stopped_; }
  void SetStopped(bool stopped);

  /// A path to the destination is being searched for.
  bool pathPending() const;
  /// The agent is on its way to a destination (also while the path is pending or the agent is
  /// stopped); false once it has arrived, and without a destination.
  bool hasPath() const;
  /// The path leads only part of the way: the destination cannot be reached.
  bool pathPartial() const;
  /// [units] along the path to its end; infinity while pending, 0 without a destination.
  float remainingDistance() const;
  /// The agent has reached the end of its path (within `stoppingDistance`, at least 0.1 units).
  bool arrived() const { return arrived_; }
  bool isOnNavMesh() const;
  /// [units, world] the agent's own position on the mesh (the transform's, without offset,
  /// when it is not on a mesh).
  glm::vec3 nextPosition() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavSystem;

  NavSystem& nav() const;

  glm::vec3 requested_{0.0f};  // as asked, before placing on the mesh
  glm::vec3 destination_{0.0f};
  bool hasDestination_ = false;
  bool arrivedPartial_ = false;  // arrived at the end of a path that stops short
  bool stopped_ = false;
  bool arrived_ = false;
  std::optional<glm::vec3> push_;  // velocity for the next step
  bool pushedLastStep_ = false;
  bool registered_ = false;
  int crowdIndex_ = -1;               // mirrors the system's record
  glm::vec3 writtenPosition_{0.0f};   // where the last step put the transform
  glm::vec3 lastJoinAttempt_{1e30f};  // transform position of the last failed join
};

}  // namespace eng
