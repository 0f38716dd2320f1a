#include "game/BsodaSparyScript.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "game/InspectRef.h"

namespace orbel {

void BsodaSparyScript::Start() {
  rb = gameObject().GetComponent<eng::RigidBody>();
  Fly();
  lifeSpan = kLifeSeconds;
}

void BsodaSparyScript::Update() {
  Fly();
  // Ages in game time only: a paused game holds the spray where it is.
  lifeSpan -= engine().time().deltaTime();
  if (lifeSpan < 0.0f)
    engine().Destroy(gameObject());
}

void BsodaSparyScript::Fly() {
  if (rb)
    rb->SetVelocity(transform().forward() * speed);
}

void BsodaSparyScript::Inspect(eng::FieldSink& sink) const {
  sink.Field("speed", speed);
  sink.Field("lifeSpan", lifeSpan);
  sink.Reference("rb", InspectTarget(rb));
}

}  // namespace orbel
