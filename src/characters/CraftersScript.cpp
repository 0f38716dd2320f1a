#include "characters/CraftersScript.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameControllerScript.h"
#include "game/InspectRef.h"
#include "player/PlayerScript.h"

namespace orbel {

void CraftersScript::Start() {
  agent = gameObject().GetComponent<eng::NavMeshAgent>();
  audioDevice = gameObject().GetComponent<eng::AudioSource>();
  ShowSprite(false);
}

void CraftersScript::FixedUpdate() {
  // Looks count only once every notebook is in.
  if (!gc || gc->notebooks < kNotebooksToWake || !player)
    return;

  // The look ray runs level from just above Crafters towards the player.
  const glm::vec3 position = transform().position();
  glm::vec3 direction = player->position() - position;
  direction.y = 0.0f;
  // Straight above or below the player there is no level direction to look in.
  if (glm::dot(direction, direction) <= 0.0f)
    return;
  const auto hit =
      engine().physics().Raycast(position + glm::vec3(0.0f, kEyeHeight, 0.0f), direction,
                                 eng::PhysicsWorld::kInfinity, mask, eng::QueryTriggers::kIgnore);
  // Open sky: the last look result stands.
  if (!hit)
    return;

  const bool playerInLine = hit->gameObject != nullptr && hit->gameObject->CompareTag("Player");
  const bool onScreen = craftersRenderer && craftersRenderer->isVisible();
  if (playerInLine && onScreen && SpriteShown()) {
    gettingAngry = true;
  } else {
    gettingAngry = false;
    anger -= kCalmRate * engine().time().deltaTime();
  }
}

void CraftersScript::Update() {
  const float dt = engine().time().deltaTime();

  // Flee show time.
  if (forceShowTime > 0.0f)
    forceShowTime -= dt;

  // Being looked at.
  if (gettingAngry) {
    anger += dt;
    if (anger >= kAngerToRush && !angry)
      BecomeAngry();
  }

  // The rush, ever faster, or the show-and-hide of a Crafters keeping its distance.
  if (angry) {
    if (agent) {
      agent->speed += kRushAcceleration * dt;
      if (player)
        agent->SetDestination(player->position());
    }
    if (audioDevice && !audioDevice->isPlaying())
      audioDevice->PlayOneShot(aud_Loop);
  } else {
    const glm::vec3 position = transform().position();
    // Without a destination Crafters stands where it is going.
    const glm::vec3 destination =
        agent && agent->hasDestination() ? agent->destination() : position;
    const bool nearDestination = glm::distance(position, destination) <= kShowNearDestination;
    const bool farFromPlayer =
        !player || glm::distance(position, player->position()) >= kShowFarFromPlayer;
    ShowSprite((nearDestination && farFromPlayer) || forceShowTime > 0.0f);
  }
}

void CraftersScript::BecomeAngry() {
  angry = true;
  if (audioDevice)
    audioDevice->PlayOneShot(aud_Intro);
  if (spriteImage)
    spriteImage->sprite = angrySprite;
  // A look can last into a frame after the body was hidden; an angry Crafters is always seen.
  ShowSprite(true);
}

void CraftersScript::GiveLocation(const glm::vec3& location, bool flee) {
  if (angry)
    return;
  if (agent)
    agent->SetDestination(location);
  if (flee)
    forceShowTime = kFleeShowTime;
}

void CraftersScript::OnTriggerEnter(eng::Collider& other) {
  TouchPlayer(other);
}

void CraftersScript::OnTriggerStay(eng::Collider& other) {
  // A Crafters that turns angry while already touching the player must not sit on it for ever.
  TouchPlayer(other);
}

void CraftersScript::TouchPlayer(eng::Collider& other) {
  // Once gone, a second contact report in the same step must not move the player again.
  if (!angry || !isActiveAndEnabled() || !other.gameObject().CompareTag("Player"))
    return;
  CatchPlayer();
}

void CraftersScript::CatchPlayer() {
  // The player, at its own height.
  if (player) {
    const glm::vec3 p = player->position();
    player->SetPosition({playerDrop.x, p.y, playerDrop.y});
  }

  // The teacher, at its own height. The player below turns towards the teacher's transform, so
  // that must be at the new place now, not at the agent's next physics step.
  if (orbelAgent) {
    const float height = orbel ? orbel->position().y : orbelAgent->transform().position().y;
    const glm::vec3 target{teacherDrop.x, height, teacherDrop.y};
    if (orbelAgent->Warp(target)) {
      orbelAgent->transform().SetPosition(orbelAgent->nextPosition() +
                                          glm::vec3(0.0f, orbelAgent->baseOffset, 0.0f));
    } else {
      eng::log::Warning("CraftersScript: no navigation mesh near ({}, {}, {}) for the teacher",
                        target.x, target.y, target.z);
    }
  }

  // The player faces the teacher, level. The player script keeps its own heading and would
  // turn the player back at its next physics step, so it is told the new one.
  if (player && orbel) {
    const glm::vec3 p = player->position();
    const glm::vec3 t = orbel->position();
    if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(t.x, t.z)) > 0.0f) {
      player->LookAt({t.x, p.y, t.z});
      if (PlayerScript* script = player->gameObject().GetComponent<PlayerScript>())
        script->SetPlayerRotation(player->rotation());
    }
  }

  // Gone for the rest of the game; also when the controller's reference is not this object.
  if (gc)
    gc->DespawnCrafters();
  if (gameObject().activeSelf())
    gameObject().SetActive(false);
}

bool CraftersScript::SpriteShown() const {
  return sprite && sprite->activeSelf();
}

void CraftersScript::ShowSprite(bool shown) {
  if (sprite && sprite->activeSelf() != shown)
    sprite->SetActive(shown);
}

void CraftersScript::Inspect(eng::FieldSink& sink) const {
  sink.Field("angry", angry);
  sink.Field("gettingAngry", gettingAngry);
  sink.Field("anger", anger);
  sink.Field("forceShowTime", forceShowTime);
  sink.Reference("player", InspectTarget(player));
  sink.Reference("orbel", InspectTarget(orbel));
  sink.Reference("orbelAgent", InspectTarget(orbelAgent));
  sink.Reference("sprite", InspectTarget(sprite));
  sink.Reference("gc", InspectTarget(gc));
  sink.Reference("craftersRenderer", InspectTarget(craftersRenderer));
  sink.Reference("spriteImage", InspectTarget(spriteImage));
  sink.Field("angrySprite", angrySprite ? angrySprite->name : std::string());
  sink.Field("aud_Intro", InspectAsset(aud_Intro));
  sink.Field("aud_Loop", InspectAsset(aud_Loop));
  sink.Field("mask", static_cast<int>(mask));
}

}  // namespace orbel
