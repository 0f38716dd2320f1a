/*
 * Alternates between waiting at its starting place and outings through hallway targets. Update
 * runs the timers and opens an outing once the wait is over; FixedUpdate then moves it from target
 * to target and finally sends it home. The two share `active`, `wanders` and `coolDown`, and
 * touching a tagged character plays a sound.
 */
#include "characters/SweepScript.h"

#include "characters/AILocationSelectorScript.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/InspectRef.h"

namespace orbel {

void SweepScript::Start() {
  agent = gameObject().GetComponent<eng::NavMeshAgent>();
  audioDevice = gameObject().GetComponent<eng::AudioSource>();
  origin = transform().position();
  DrawWaitTime();
}

void SweepScript::Update() {
  const float dt = engine().time().deltaTime();

  // Re-target cool-down.
  if (coolDown > 0.0f)
    coolDown -= dt;

  // The wait at home, then an outing.
  if (waitTime > 0.0f) {
    waitTime -= dt;
  } else if (!active) {
    active = true;
    wanders = 0;
    Wander();
    if (audioDevice)
      audioDevice->PlayOneShot(aud_Intro);
  }
}

void SweepScript::FixedUpdate() {
  const float speed = agent ? glm::length(agent->velocity()) : 0.0f;
  // The cool-down matters because an agent just given a destination may still be slow, and would
  // otherwise use up its wanders in successive physics steps. The return branch tests neither
  // speed nor cool-down, so it runs on the first physics step after the count passes the limit.
  if (speed <= kRestSpeed && coolDown <= 0.0f && wanders <= kWandersPerOuting && active)
    Wander();
  else if (wanders > kWandersPerOuting)
    GoHome();
}

void SweepScript::Wander() {
  if (wanderer)
    wanderer->GetNewTargetHallway();
  if (agent && wanderTarget)
    agent->SetDestination(wanderTarget->position());
  coolDown = kRetargetCoolDown;
  ++wanders;
}

void SweepScript::GoHome() {
  if (agent)
    agent->SetDestination(origin);
  // The new wait starts as the walk home begins, so the walking time counts towards it.
  DrawWaitTime();
  wanders = 0;
  active = false;
}

void SweepScript::DrawWaitTime() {
  waitTime = engine().random().Range(t1, t2);
}

void SweepScript::OnTriggerEnter(eng::Collider& other) {
  const eng::GameObject& met = other.gameObject();
  // The tags are tested first, so other colliders are never passed to `Begin`; the audio source
  // comes last, so a touch is registered even without one.
  if ((met.CompareTag("NPC") || met.CompareTag("Player")) && touches_.Begin(other) && audioDevice)
    audioDevice->PlayOneShot(aud_Sweep);
}

void SweepScript::OnTriggerExit(eng::Collider& other) {
  touches_.End(other);
}

void SweepScript::OnDisable() {
  touches_.Clear();
}

void SweepScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("wanderTarget", InspectTarget(wanderTarget));
  sink.Reference("wanderer", InspectTarget(wanderer));
  sink.Field("coolDown", coolDown);
  sink.Field("waitTime", waitTime);
  sink.Field("wanders", wanders);
  sink.Field("active", active);
  sink.Field("origin", origin);
  sink.Field("aud_Sweep", InspectAsset(aud_Sweep));
  sink.Field("aud_Intro", InspectAsset(aud_Intro));
  sink.Field("t1", t1);
  sink.Field("t2", t2);
}

}  // namespace orbel
