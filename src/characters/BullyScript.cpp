#include "characters/BullyScript.h"

#include <limits>
#include <string>

#include "ads/AdsController.h"
#include "characters/AILocationSelectorScript.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "game/GameControllerScript.h"
#include "game/InspectRef.h"

namespace orbel {

void BullyScript::Start() {
  audioDevice = gameObject().GetComponent<eng::AudioSource>();
  // Stays where the scene put it until the first appearance.
  waitTime = engine().random().Range(kMinWait, kMaxWait);
}

void BullyScript::Update() {
  const float dt = engine().time().deltaTime();

  // Waiting out of the way.
  if (waitTime > 0.0f) {
    waitTime -= dt;
    if (!active)
      return;
  } else if (!active) {
    Appear();
  }

  // Standing: leaves by itself after a while, but never under the player's nose.
  activeTime += dt;
  if (activeTime >= kStandTime && DistanceToPlayer() >= kKeepAway)
    Reset();
}

void BullyScript::FixedUpdate() {
  if (!active || spoken || !player)
    return;
  const glm::vec3 position = transform().position();
  const glm::vec3 direction = player->position() - position;
  // Standing on the player's very spot gives no direction to look in.
  if (glm::dot(direction, direction) <= 0.0f)
    return;
  const auto hit =
      engine().physics().Raycast(position + glm::vec3(0.0f, kEyeHeight, 0.0f), direction);
  if (!hit || hit->gameObject == nullptr || !hit->gameObject->CompareTag("Player"))
    return;
  if (!bullyRenderer || !bullyRenderer->isVisible() || DistanceToPlayer() > kKeepAway)
    return;
  if (audioDevice)
    audioDevice->PlayOneShot(aud_Taunts[static_cast<std::size_t>(PickLine())]);
  spoken = true;
}

void BullyScript::OnTriggerEnter(eng::Collider& other) {
  if (!other.gameObject().CompareTag("Player") || !touches_.Begin(other) || !gc)
    return;
  const int slot = PickSlotToTake();
  if (slot >= 0) {
    gc->LoseItem(slot);
    if (audioDevice)
      audioDevice->PlayOneShot(aud_Thanks[static_cast<std::size_t>(PickLine())]);
    Reset();
    return;
  }
  // Nothing to take: turned away, unless they pay with a video.
  if (audioDevice)
    audioDevice->PlayOneShot(aud_Denied);
  if (btnPass)
    btnPass->SetActive(true);
}

void BullyScript::OnTriggerExit(eng::Collider& other) {
  if (other.gameObject().CompareTag("Player") && touches_.End(other) && btnPass &&
      btnPass->activeSelf())
    btnPass->SetActive(false);
}

void BullyScript::OnDisable() {
  touches_.Clear();
}

void BullyScript::Pass() {
  AdsController& ads = AdsController::Instance();
  // The facade outlives this scene and keeps the action until something replaces it, so it
  // holds the Bully by a checked reference: a video that ends after the Bully is gone does
  // nothing.
  eng::Ref<BullyScript> self(this);
  ads.onVideoFinished = [self] {
    if (self)
      self->DoPass();
  };
  ads.TryToShowVideoBanner();
}

void BullyScript::DoPass() {
  Reset();
}

void BullyScript::Appear() {
  MoveToHallway();
  // The last place tried is kept even if it is close: the halls may be too small to do better.
  for (int i = 0; i < kPlacementRetries && DistanceToPlayer() < kKeepAway; ++i)
    MoveToHallway();
  active = true;
}

void BullyScript::Reset() {
  transform().SetPosition(transform().position() - glm::vec3(0.0f, kHideDepth, 0.0f));
  waitTime = engine().random().Range(kMinWait, kMaxWait);
  active = false;
  spoken = false;
  activeTime = 0.0f;
}

void BullyScript::MoveToHallway() {
  if (!wanderer || !wanderTarget)
    return;
  wanderer->GetNewTargetHallway();
  transform().SetPosition(wanderTarget->position());
}

float BullyScript::DistanceToPlayer() const {
  if (!player)
    return std::numeric_limits<float>::infinity();
  return glm::distance(transform().position(), player->position());
}

int BullyScript::PickSlotToTake() const {
  bool anyItem = false;
  for (int held : gc->item)
    anyItem = anyItem || held != 0;
  if (!anyItem)
    return -1;
  // Redraws until the slot holds something, which keeps the draw's odds among the filled slots.
  while (true) {
    const int slot = engine().random().PickIndex(0.0f, static_cast<float>(kSlotCount - 1));
    if (gc->item[static_cast<std::size_t>(slot)] != 0)
      return slot;
  }
}

int BullyScript::PickLine() const {
  return engine().random().PickIndex(0.0f, 1.0f);
}

void BullyScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("player", InspectTarget(player));
  sink.Reference("gc", InspectTarget(gc));
  sink.Reference("bullyRenderer", InspectTarget(bullyRenderer));
  sink.Reference("wanderTarget", InspectTarget(wanderTarget));
  sink.Reference("wanderer", InspectTarget(wanderer));
  sink.Field("waitTime", waitTime);
  sink.Field("activeTime", activeTime);
  sink.Field("active", active);
  sink.Field("spoken", spoken);
  for (std::size_t i = 0; i < aud_Taunts.size(); ++i)
    sink.Field("aud_Taunts[" + std::to_string(i) + "]", InspectAsset(aud_Taunts[i]));
  for (std::size_t i = 0; i < aud_Thanks.size(); ++i)
    sink.Field("aud_Thanks[" + std::to_string(i) + "]", InspectAsset(aud_Thanks[i]));
  sink.Field("aud_Denied", InspectAsset(aud_Denied));
  sink.Reference("btnPass", InspectTarget(btnPass));
}

}  // namespace orbel
