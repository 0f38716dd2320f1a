/*
 * Turns calls on one agent into requests to the navigation system and answers queries from the
 * live Detour crowd agent. Destination, stop and arrival flags live in the component, so they hold
 * even while the crowd lookup gives null; each query has a fallback for that case. Enabling
 * registers the agent and disabling unregisters it. Setting a destination, stopping and resuming
 * share the same flags, which decide whether a move request is sent now or later.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourCrowd.h>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/RigidBody.h"

namespace eng {

namespace {
glm::vec3 ToVec(const float* v) {
  return {v[0], v[1], v[2]};
}
bool Searching(unsigned char targetState) {
  return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}
}  // namespace

NavSystem& NavMeshAgent::nav() const {
  return engine().nav();
}

void NavMeshAgent::Awake() {
  // Physics reports triggers only where a rigid body takes part.
  if (gameObject().GetComponent<RigidBody>() == nullptr) {
    // A body already on the object keeps its own settings; only one added here is made kinematic
    // and free of gravity.
    auto& body = gameObject().AddComponent<RigidBody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
  }
}

void NavMeshAgent::OnEnable() {
  nav().RegisterAgent(*this);
}

void NavMeshAgent::OnDisable() {
  nav().UnregisterAgent(*this);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  // The goal is stored and the arrival flags cleared before the crowd lookup, so a false return
  // still leaves a destination to walk to.
  requested_ = target;
  destination_ = target;
  hasDestination_ = true;
  arrived_ = false;
  arrivedPartial_ = false;
  if (nav().CrowdAgent(*this) == nullptr)
    return false;
  if (stopped_) {
    // Walked to on resume; only say whether it can be placed.
    return nav().SamplePosition(target, 5.0f).has_value();
  }
  return nav().RequestMove(*this);
}

void NavMeshAgent::ResetPath() {
  // The stopped flag is left alone: a destination set afterwards on a stopped agent still waits
  // for resume.
  hasDestination_ = false;
  arrived_ = false;
  arrivedPartial_ = false;
  nav().ResetMove(*this);
}

glm::vec3 NavMeshAgent::velocity() const {
  const dtCrowdAgent* ag = nav().CrowdAgent(*this);
  return ag != nullptr ? ToVec(ag->vel) : glm::vec3(0.0f);
}

void NavMeshAgent::SetVelocity(const glm::vec3& velocity) {
  dtCrowdAgent* ag = nav().CrowdAgent(*this);
  if (ag == nullptr)
    return;
  push_ = velocity;
  // Read back at once, as the step will use it.
  ag->vel[0] = velocity.x;
  ag->vel[1] = velocity.y;
  ag->vel[2] = velocity.z;
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
  return nav().WarpAgent(*this, position);
}

void NavMeshAgent::SetStopped(bool stopped) {
  // Repeating the current state must not reset or request the move again.
  if (stopped == stopped_)
    return;
  stopped_ = stopped;
  if (stopped_) {
    nav().ResetMove(*this);
  } else if (hasDestination_) {
    nav().RequestMove(*this);
  }
}

bool NavMeshAgent::pathPending() const {
  const dtCrowdAgent* ag = nav().CrowdAgent(*this);
  return ag != nullptr && hasDestination_ && Searching(ag->targetState);
}

bool NavMeshAgent::hasPath() const {
  const dtCrowdAgent* ag = nav().CrowdAgent(*this);
  return ag != nullptr && hasDestination_ && !arrived_;
}

bool NavMeshAgent::pathPartial() const {
  // After arrival the saved flag answers, whatever target state the crowd agent has by then.
  if (arrived_)
    return arrivedPartial_;
  const dtCrowdAgent* ag = nav().CrowdAgent(*this);
  return ag != nullptr && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->partial;
}

float NavMeshAgent::remainingDistance() const {
  if (!hasDestination_)
    return 0.0f;
  const dtCrowdAgent* ag = nav().CrowdAgent(*this);
  if (ag == nullptr || Searching(ag->targetState))
    return std::numeric_limits<float>::infinity();
  const glm::vec3 at = ToVec(ag->npos);
  // With no valid target or no corners there is nothing to add up, so this is the straight line,
  // which may be shorter than the walk.
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) {
    return glm::distance(at, destination_);
  }
  // Along the corners the crowd looks ahead to, then straight on when the path goes further.
  float left = 0.0f;
  glm::vec3 from = at;
  for (int i = 0; i < ag->ncorners; ++i) {
    // Corners are packed as x, y, z. From (0,0,0) by (3,0,0) to (3,0,4) the sum is 3 + 4 = 7.
    const glm::vec3 corner = ToVec(&ag->cornerVerts[i * 3]);
    left += glm::distance(from, corner);
    from = corner;
  }
  // The early return above ensures at least one corner here. Without the end flag, a destination
  // at (3,0,10) adds 6 to that 7, giving 13.
  if ((ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) == 0) {
    left += glm::distance(from, destination_);
  }
  return left;
}

bool NavMeshAgent::isOnNavMesh() const {
  const dtCrowdAgent* ag = nav().CrowdAgent(*this);
  // Being in the crowd is not enough, as Detour marks an agent without a valid polygon as invalid.
  return ag != nullptr && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

glm::vec3 NavMeshAgent::nextPosition() const {
  if (const dtCrowdAgent* ag = nav().CrowdAgent(*this))
    return ToVec(ag->npos);
  return transform().position() - glm::vec3(0.0f, baseOffset, 0.0f);
}

}  // namespace eng
