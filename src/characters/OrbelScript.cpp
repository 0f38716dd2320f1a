#include "characters/OrbelScript.h"

#include <algorithm>

#include "characters/AILocationSelectorScript.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Animator.h"
#include "game/InspectRef.h"

namespace orbel {

namespace {
// [units^2] closer than 0.00001 units to where the last step began counts as not having moved.
constexpr float kStuckDistanceSquared = 1e-10f;
}  // namespace

void OrbelScript::Start() {
  orbelAudio = gameObject().GetComponent<eng::AudioSource>();
  agent = gameObject().GetComponent<eng::NavMeshAgent>();
  timeToMove = baseTime;
  Wander();
}

void OrbelScript::Update() {
  const float dt = engine().time().deltaTime();

  // Step timer. What is left below 0 is dropped: the next interval starts whole.
  if (timeToMove > 0.0f) {
    timeToMove -= dt;
  } else {
    Move();
  }

  // Re-target cool-down.
  if (coolDown > 0.0f)
    coolDown -= dt;

  // Deafness.
  if (antiHearingTime > 0.0f) {
    antiHearingTime -= dt;
  } else {
    antiHearing = false;
  }
}

void OrbelScript::FixedUpdate() {
  // Movement: only the physics steps right after a step walk.
  if (agent) {
    if (moveFrames > 0.0f) {
      agent->speed = speed;
      moveFrames -= 1.0f;
    } else {
      agent->speed = 0.0f;
    }
  } else if (moveFrames > 0.0f) {
    moveFrames -= 1.0f;
  }

  // Sight, all round, in every physics step.
  if (SeesPlayer())
    TargetPlayer();
}

bool OrbelScript::SeesPlayer() const {
  if (!player)
    return false;
  const glm::vec3 position = transform().position();
  const glm::vec3 direction = player->position() - position;
  // Standing on the player's very spot gives no direction to look in.
  if (glm::dot(direction, direction) <= 0.0f)
    return false;
  const auto hit = engine().physics().Raycast(position + glm::vec3(0.0f, kEyeHeight, 0.0f),
                                              direction, eng::PhysicsWorld::kInfinity, mask);
  return hit && hit->gameObject != nullptr && hit->gameObject->CompareTag("Player");
}

void OrbelScript::Move() {
  // Stuck test: not moved at all during the whole last step, and not re-targeted within the
  // last second. The cool-down only counts down while above 0, so with frame times that add up
  // to exactly a second it rests at 0, not below: 0 must count as over, or such a teacher would
  // stand at its destination for ever.
  const glm::vec3 position = transform().position();
  const glm::vec3 moved = position - previous;
  if (glm::dot(moved, moved) < kStuckDistanceSquared && coolDown <= 0.0f)
    Wander();

  moveFrames = static_cast<float>(kMoveFrames);
  timeToMove = std::max(baseTime - orbelAnger, kMinStepInterval);
  previous = position;

  // The slap.
  if (orbelAudio)
    orbelAudio->PlayOneShot(slap);
  if (orbelAnimator)
    orbelAnimator->SetTrigger("slap");
}

void OrbelScript::Wander() {
  if (wanderer)
    wanderer->GetNewTarget();
  if (wanderTarget)
    SetDestination(wanderTarget->position());
  coolDown = kRetargetCoolDown;
  currentPriority = 0.0f;
}

void OrbelScript::TargetPlayer() {
  if (player)
    SetDestination(player->position());
  coolDown = kRetargetCoolDown;
  currentPriority = 0.0f;
}

void OrbelScript::SetDestination(const glm::vec3& target) {
  if (agent)
    agent->SetDestination(target);
}

void OrbelScript::GetAngry(float value) {
  orbelAnger += angerRate * value;
}

void OrbelScript::Hear(const glm::vec3& soundLocation, float priority) {
  if (antiHearing || priority < currentPriority)
    return;
  SetDestination(soundLocation);
  currentPriority = priority;
}

void OrbelScript::ActivateAntiHearing(float t) {
  Wander();
  antiHearing = true;
  antiHearingTime = t;
}

void OrbelScript::GoAway(float a) {
  orbelAnger = std::max(orbelAnger - a, 0.0f);

  // Search the wander locations for one far from the player. A table with no location that
  // far must not hang the game: after a bounded number of picks take the farthest seen.
  glm::vec3 candidate = transform().position();
  if (player && wanderer) {
    const glm::vec3 from = player->position();
    glm::vec3 farthest = candidate;
    float farthestDistance = glm::distance(candidate, from);
    int tries = 0;
    while (glm::distance(candidate, from) < kGoAwayDistance && tries < kGoAwayMaxTries) {
      wanderer->GetNewTarget();
      candidate = wanderer->transform().position();
      ++tries;
      const float distance = glm::distance(candidate, from);
      if (distance > farthestDistance) {
        farthest = candidate;
        farthestDistance = distance;
      }
    }
    if (glm::distance(candidate, from) < kGoAwayDistance) {
      eng::log::Warning(
          "OrbelScript: no wander location {} units from the player after {} picks; going to "
          "the farthest ({:.1f} units)",
          kGoAwayDistance, tries, farthestDistance);
      candidate = farthest;
    }
  }

  // Move at once, without walking. The agent writes its place to the transform only at the next
  // physics step, after the sight ray of that step: put the teacher there now, so that it does
  // not look for the player from the spot it was sent away from.
  if (agent) {
    if (agent->Warp(candidate)) {
      transform().SetPosition(agent->nextPosition() + glm::vec3(0.0f, agent->baseOffset, 0.0f));
    } else {
      eng::log::Warning("OrbelScript: no navigation mesh near ({}, {}, {}) to go away to",
                        candidate.x, candidate.y, candidate.z);
    }
  } else {
    transform().SetPosition(candidate);
  }

  Wander();
}

void OrbelScript::Inspect(eng::FieldSink& sink) const {
  sink.Field("baseTime", baseTime);
  sink.Field("speed", speed);
  sink.Field("timeToMove", timeToMove);
  sink.Field("orbelAnger", orbelAnger);
  sink.Field("angerRate", angerRate);
  sink.Field("moveFrames", moveFrames);
  sink.Field("currentPriority", currentPriority);
  sink.Field("antiHearing", antiHearing);
  sink.Field("antiHearingTime", antiHearingTime);
  sink.Reference("player", InspectTarget(player));
  sink.Reference("wanderTarget", InspectTarget(wanderTarget));
  sink.Reference("wanderer", InspectTarget(wanderer));
  sink.Field("slap", InspectAsset(slap));
  sink.Reference("orbelAnimator", InspectTarget(orbelAnimator));
  sink.Field("coolDown", coolDown);
  sink.Field("previous", previous);
  sink.Field("mask", static_cast<int>(mask));
}

}  // namespace orbel
