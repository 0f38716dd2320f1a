#include "characters/PlaytimeScript.h"

#include <string>

#include "characters/AILocationSelectorScript.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/InspectRef.h"
#include "player/PlayerScript.h"

namespace orbel {

void PlaytimeScript::Start() {
  agent = gameObject().GetComponent<eng::NavMeshAgent>();
  audioDevice = gameObject().GetComponent<eng::AudioSource>();
  Wander();
}

void PlaytimeScript::Update() {
  const float dt = engine().time().deltaTime();
  if (coolDown > 0.0f)
    coolDown -= dt;
  if (playCool > 0.0f)
    playCool -= dt;
}

void PlaytimeScript::FixedUpdate() {
  if (ps && ps->jumpRope) {
    // The minigame is on: out of the player's way at once, then stand there. The cool-down is
    // renewed every step, so it only starts to run once the minigame is over.
    if (!jumpRopeStarted)
      SendAway();
    jumpRopeStarted = true;
    if (agent)
      agent->speed = 0.0f;
    playCool = kPlayCoolTime;
    return;
  }

  const float velocity = agent ? glm::length(agent->velocity()) : 0.0f;
  if (SeesPlayer() && glm::distance(transform().position(), player->position()) <= kSightRange &&
      playCool <= 0.0f) {
    playerSeen = true;
    TargetPlayer();
  } else if (playerSeen && coolDown <= 0.0f) {
    // No chase this step (out of sight, too far or cooling down) and the short chase cool-down
    // is over: back to roaming.
    playerSeen = false;
    Wander();
  } else if (velocity <= kStallSpeed && coolDown <= 0.0f) {
    // Arrived, or stuck.
    Wander();
  }
  jumpRopeStarted = false;
}

bool PlaytimeScript::SeesPlayer() const {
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

void PlaytimeScript::Wander() {
  if (wanderer)
    wanderer->GetNewTarget();
  if (agent) {
    if (wanderTarget)
      agent->SetDestination(wanderTarget->position());
    agent->speed = kWanderSpeed;
  }
  playerSpotted = false;
  audVal = engine().random().PickIndex(0.0f, static_cast<float>(kRandomCount - 1));
  const auto& line = aud_Random[static_cast<std::size_t>(audVal)];
  if (audioDevice && line && !audioDevice->isPlaying())
    audioDevice->PlayOneShot(line);
  coolDown = kWanderCoolDown;
}

void PlaytimeScript::TargetPlayer() {
  if (agent) {
    if (player)
      agent->SetDestination(player->position());
    agent->speed = kChaseSpeed;
  }
  coolDown = kChaseCoolDown;
  // Once per chase, whatever is being said already.
  if (!playerSpotted) {
    playerSpotted = true;
    if (audioDevice && aud_LetsPlay)
      audioDevice->PlayOneShot(aud_LetsPlay);
  }
}

void PlaytimeScript::SendAway() {
  const glm::vec3 here = transform().position();
  if (player && wanderer) {
    const glm::vec3 from = player->position();
    for (const eng::Ref<eng::Transform>& location : wanderer->newLocation) {
      if (location && glm::distance(location->position(), from) >= kSendAwayDistance) {
        WarpTo(location->position());
        return;
      }
    }
  }
  WarpTo(here - kSendAwayDistance * transform().forward());
}

void PlaytimeScript::WarpTo(const glm::vec3& target) {
  if (!agent) {
    transform().SetPosition(target);
    return;
  }
  // The agent writes its place to the transform only after this physics step: put Playtime there
  // now too, so nothing in this step still finds it beside the player.
  if (agent->Warp(target)) {
    transform().SetPosition(agent->nextPosition() + glm::vec3(0.0f, agent->baseOffset, 0.0f));
  } else {
    eng::log::Warning("PlaytimeScript: no navigation mesh near ({}, {}, {}) to go away to",
                      target.x, target.y, target.z);
  }
}

void PlaytimeScript::Inspect(eng::FieldSink& sink) const {
  sink.Field("playerSeen", playerSeen);
  sink.Field("audVal", audVal);
  sink.Reference("player", InspectTarget(player));
  sink.Reference("ps", InspectTarget(ps));
  sink.Reference("wanderTarget", InspectTarget(wanderTarget));
  sink.Reference("wanderer", InspectTarget(wanderer));
  sink.Field("coolDown", coolDown);
  sink.Field("playCool", playCool);
  sink.Field("playerSpotted", playerSpotted);
  sink.Field("jumpRopeStarted", jumpRopeStarted);
  for (std::size_t i = 0; i < aud_Numbers.size(); ++i)
    sink.Field("aud_Numbers[" + std::to_string(i) + "]", InspectAsset(aud_Numbers[i]));
  for (std::size_t i = 0; i < aud_Random.size(); ++i)
    sink.Field("aud_Random[" + std::to_string(i) + "]", InspectAsset(aud_Random[i]));
  sink.Field("aud_Oops", InspectAsset(aud_Oops));
  sink.Field("aud_LetsPlay", InspectAsset(aud_LetsPlay));
  sink.Field("aud_Congrats", InspectAsset(aud_Congrats));
  sink.Field("aud_ReadyGo", InspectAsset(aud_ReadyGo));
  sink.Reference("audioDevice", InspectTarget(audioDevice));
}

}  // namespace orbel
