/*
 * Turns contact reports into a velocity forced on a navigation agent. OnTriggerStay stores the
 * push and rewinds a countdown, and Update applies the stored velocity each frame while the push
 * lasts. The push ends when a contact is left or when the countdown runs out.
 */
#include "game/BsodaEffectScript.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/InspectRef.h"

namespace orbel {

void BsodaEffectScript::Start() {
  agent = gameObject().GetComponent<eng::NavMeshAgent>();
}

void BsodaEffectScript::OnTriggerStay(eng::Collider& other) {
  const eng::GameObject& pusher = other.gameObject();
  if (pusher.CompareTag("BSODA")) {
    inBsoda = true;
    const eng::RigidBody* spray = other.attachedRigidbody();
    otherVelocity = spray != nullptr ? spray->velocity() : glm::vec3(0.0f);
  } else if (pusher.name() == "Gotta Sweep") {
    inBsoda = true;
    const float ownSpeed = agent ? agent->speed : 0.0f;
    const eng::NavMeshAgent* sweep = pusher.GetComponentInParent<eng::NavMeshAgent>();
    // Sweep's velocity plus a tenth of the character's own speed along its facing: a speed of 20
    // adds 2 units/s.
    otherVelocity = transform().forward() * ownSpeed * kOwnSpeedWhileSwept +
                    (sweep != nullptr ? sweep->velocity() : glm::vec3(0.0f));
  } else {
    return;
  }
  failSave = kFailSafeSeconds;
}

void BsodaEffectScript::OnTriggerExit(eng::Collider& /*other*/) {
  // A leaving collider of any kind ends the push; a pusher still touching sets it again with its
  // next stay report.
  inBsoda = false;
}

void BsodaEffectScript::Update() {
  if (inBsoda && agent)
    agent->SetVelocity(otherVelocity);
  if (failSave > 0.0f)
    failSave -= engine().time().deltaTime();
  else
    inBsoda = false;
}

void BsodaEffectScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("agent", InspectTarget(agent));
  sink.Field("otherVelocity", otherVelocity);
  sink.Field("inBsoda", inBsoda);
  sink.Field("failSave", failSave);
}

}  // namespace orbel
