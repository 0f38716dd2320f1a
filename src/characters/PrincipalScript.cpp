#include "characters/PrincipalScript.h"

#include <algorithm>
#include <string>
#include <vector>

#include "characters/AILocationSelectorScript.h"
#include "characters/AudioQueueScript.h"
#include "characters/OrbelScript.h"
#include "doors/DoorScript.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/InspectRef.h"
#include "player/PlayerScript.h"

namespace orbel {

namespace {
constexpr const char* kOfficeTriggerName = "Office Trigger";
}  // namespace

void PrincipalScript::Start() {
  agent = gameObject().GetComponent<eng::NavMeshAgent>();
  audioQueue = gameObject().GetComponent<AudioQueueScript>();
  audioDevice = gameObject().GetComponent<eng::AudioSource>();
}

void PrincipalScript::Update() {
  const float dt = engine().time().deltaTime();

  // Sight timer: half a second of uninterrupted sight starts the chase.
  if (seesRuleBreak) {
    timeSeenRuleBreak += dt;
    if (timeSeenRuleBreak >= kSightTime && !angry) {
      seesRuleBreak = false;
      angry = true;
      timeSeenRuleBreak = 0.0f;
      TargetPlayer();
      CorrectPlayer();
    }
  }
  // Any frame without sight starts the count again.
  if (!seesRuleBreak)
    timeSeenRuleBreak = 0.0f;

  // Re-target cool-down.
  if (coolDown > 0.0f)
    coolDown -= dt;
}

void PrincipalScript::FixedUpdate() {
  // The chase: nothing else matters until the player is caught.
  if (angry) {
    TargetPlayer();
    return;
  }

  // Sight, all round. While a rule break is in sight the Principal keeps walking where it was
  // going; only the sight timer runs.
  if (SeesPlayer() && playerScript && playerScript->guilt > 0.0f && !inOffice) {
    seesRuleBreak = true;
    return;
  }
  seesRuleBreak = false;

  // Arrived, or stuck.
  const float speed = agent ? glm::length(agent->velocity()) : 0.0f;
  if (speed <= kStallSpeed && coolDown <= 0.0f)
    Wander();
}

bool PrincipalScript::SeesPlayer() const {
  if (!player)
    return false;
  const glm::vec3 position = transform().position();
  const glm::vec3 direction = player->position() - position;
  // Standing on the player's very spot gives no direction to look in.
  if (glm::dot(direction, direction) <= 0.0f)
    return false;
  const auto hit = engine().physics().Raycast(position, direction);
  return hit && hit->gameObject != nullptr && hit->gameObject->CompareTag("Player");
}

void PrincipalScript::OnTriggerStay(eng::Collider& other) {
  if (other.gameObject().name() == kOfficeTriggerName)
    inOffice = true;
  if (other.gameObject().CompareTag("Player") && angry && !inOffice)
    GiveDetention();
}

void PrincipalScript::OnTriggerExit(eng::Collider& other) {
  if (other.gameObject().name() == kOfficeTriggerName)
    inOffice = false;
}

void PrincipalScript::GiveDetention() {
  // Set first, so that no other collider of the player gives a second detention in this step.
  inOffice = true;

  // The Principal to the office, standing. The warp moves the transform at once, so the player
  // below turns towards the office point and the teacher hears the noise there.
  if (agent) {
    if (!agent->Warp(officePrincipalSpot)) {
      eng::log::Warning("PrincipalScript: no navigation mesh near the office point ({}, {}, {})",
                        officePrincipalSpot.x, officePrincipalSpot.y, officePrincipalSpot.z);
    }
    agent->SetStopped(true);
  } else {
    transform().SetPosition(officePrincipalSpot);
  }

  // The player to the office, facing the Principal. The player's controller keeps its own
  // heading and applies it every physics step, so the turn goes through it.
  if (player) {
    player->SetPosition(officePlayerSpot);
    const glm::vec3 principal = transform().position();
    const glm::vec3 target{principal.x, player->position().y, principal.z};
    if (target != player->position())
      player->LookAt(target);
    if (playerScript)
      playerScript->SetPlayerRotation(player->rotation());
  }

  // The announcement, after any rule line still waiting.
  const int length = std::clamp(detentions, 0, kLengthCount - 1);
  const int scold = engine().random().PickIndex(0.0f, static_cast<float>(kScoldCount - 1));
  Say(aud_Delay);
  Say(audTimes[static_cast<std::size_t>(length)]);
  Say(audDetention);
  Say(audScolds[static_cast<std::size_t>(std::clamp(scold, 0, kScoldCount - 1))]);

  // The door, and the teacher.
  if (officeDoor)
    officeDoor->LockDoor(static_cast<float>(lockTime[static_cast<std::size_t>(length)]));
  if (orbelScript)
    orbelScript->Hear(transform().position(), kDetentionNoisePriority);

  coolDown = kDetentionStand;
  angry = false;
  detentions = std::min(detentions + 1, kLengthCount - 1);
}

void PrincipalScript::Wander() {
  if (wanderer)
    wanderer->GetNewTarget();
  if (agent) {
    if (wanderTarget)
      agent->SetDestination(wanderTarget->position());
    if (agent->isStopped())
      agent->SetStopped(false);
  }
  coolDown = kRetargetCoolDown;
  if (engine().random().Range(0.0f, kWhistleRange) <= 1.0f && quietAudioDevice)
    quietAudioDevice->PlayOneShot(aud_Whistle);
}

void PrincipalScript::TargetPlayer() {
  if (agent && player) {
    agent->SetDestination(player->position());
    // A chase must move: a Principal stopped where it stood after a detention would otherwise
    // stay angry on the spot for the rest of the game.
    if (agent->isStopped())
      agent->SetStopped(false);
  }
  coolDown = kRetargetCoolDown;
}

void PrincipalScript::CorrectPlayer() {
  if (!audioQueue)
    return;
  audioQueue->ClearAudioQueue();
  if (playerScript)
    Say(RuleLine(playerScript->guiltType));
}

std::shared_ptr<eng::AudioClip> PrincipalScript::RuleLine(const std::string& guiltType) const {
  if (guiltType == "faculty")
    return audNoFaculty;
  if (guiltType == "running")
    return audNoRunning;
  if (guiltType == "food")
    return audNoEating;
  if (guiltType == "drink")
    return audNoDrinking;
  if (guiltType == "escape")
    return audNoEscaping;
  return nullptr;
}

void PrincipalScript::Say(const std::shared_ptr<eng::AudioClip>& clip) {
  if (audioQueue && clip)
    audioQueue->QueueAudio(clip);
}

void PrincipalScript::Inspect(eng::FieldSink& sink) const {
  sink.Field("seesRuleBreak", seesRuleBreak);
  sink.Reference("player", InspectTarget(player));
  sink.Reference("playerScript", InspectTarget(playerScript));
  sink.Reference("orbelScript", InspectTarget(orbelScript));
  sink.Reference("wanderTarget", InspectTarget(wanderTarget));
  sink.Reference("wanderer", InspectTarget(wanderer));
  sink.Reference("officeDoor", InspectTarget(officeDoor));
  sink.Field("coolDown", coolDown);
  sink.Field("timeSeenRuleBreak", timeSeenRuleBreak);
  sink.Field("angry", angry);
  sink.Field("inOffice", inOffice);
  sink.Field("detentions", detentions);
  sink.Field("lockTime", std::vector<int>(lockTime.begin(), lockTime.end()));
  for (std::size_t i = 0; i < audTimes.size(); ++i)
    sink.Field("audTimes[" + std::to_string(i) + "]", InspectAsset(audTimes[i]));
  for (std::size_t i = 0; i < audScolds.size(); ++i)
    sink.Field("audScolds[" + std::to_string(i) + "]", InspectAsset(audScolds[i]));
  sink.Field("audDetention", InspectAsset(audDetention));
  sink.Field("audNoDrinking", InspectAsset(audNoDrinking));
  sink.Field("audNoEating", InspectAsset(audNoEating));
  sink.Field("audNoFaculty", InspectAsset(audNoFaculty));
  sink.Field("audNoRunning", InspectAsset(audNoRunning));
  sink.Field("audNoEscaping", InspectAsset(audNoEscaping));
  sink.Field("aud_Whistle", InspectAsset(aud_Whistle));
  sink.Field("aud_Delay", InspectAsset(aud_Delay));
  sink.Reference("quietAudioDevice", InspectTarget(quietAudioDevice));
}

}  // namespace orbel
