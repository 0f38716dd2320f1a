#include "doors/SwingingDoorScript.h"

#include "characters/OrbelScript.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/DataBase.h"
#include "game/GameControllerScript.h"
#include "game/InspectRef.h"

namespace orbel {

void SwingingDoorScript::Start() {
  if (const DataBase* registry = DataBase::instance) {
    gc = registry->gameController;
    orbel = registry->orbel;
  }
  myAudio = gameObject().GetComponent<eng::AudioSource>();
  // Shut until the notebook requirement is met; the scene decides how it looks until then.
  bDoorLocked = true;
}

void SwingingDoorScript::Update() {
  const float dt = engine().time().deltaTime();

  // Notebook requirement, met once for the whole game.
  if (!requirementMet && gc && gc->notebooks >= kNotebooksRequired) {
    requirementMet = true;
    UnlockDoor();
  }

  // Open countdown.
  if (openTime > 0.0f)
    openTime -= dt;

  // Lock countdown. Before the requirement is met the door stays shut whatever the lock says.
  if (lockTime > 0.0f)
    lockTime -= dt;
  else if (bDoorLocked && requirementMet)
    UnlockDoor();

  // Swinging shut, silently.
  if (openTime <= 0.0f && bDoorOpen && !bDoorLocked) {
    bDoorOpen = false;
    SetFaces(closed);
  }
}

void SwingingDoorScript::OnTriggerEnter(eng::Collider& other) {
  const bool isPlayer = other.gameObject().CompareTag("Player");

  // Too early: the teacher tells the player so, and the door stays as it is.
  if (gc && gc->notebooks < kNotebooksRequired && isPlayer) {
    if (myAudio && !myAudio->isPlaying())
      myAudio->PlayOneShot(orbelDoor, 1.0f);
    return;
  }
  if (bDoorLocked)
    return;

  if (myAudio && !myAudio->isPlaying())
    myAudio->PlayOneShot(doorOpen, 1.0f);
  // The noise comes with every pass of the player, also when the swing sound was skipped.
  if (isPlayer && orbel && orbel->isActiveAndEnabled())
    orbel->Hear(transform().position(), kNoisePriority);
}

void SwingingDoorScript::OnTriggerStay(eng::Collider& /*other*/) {
  if (bDoorLocked)
    return;
  bDoorOpen = true;
  SetFaces(open);
  openTime = kSwingSeconds;
}

void SwingingDoorScript::LockDoor(float time) {
  if (barrier)
    barrier->SetEnabled(true);
  if (obstacle)
    obstacle->SetActive(true);
  bDoorLocked = true;
  lockTime = time;
  SetFaces(locked);
}

void SwingingDoorScript::UnlockDoor() {
  if (barrier)
    barrier->SetEnabled(false);
  if (obstacle)
    obstacle->SetActive(false);
  bDoorLocked = false;
  SetFaces(closed);
}

void SwingingDoorScript::SetFaces(const std::shared_ptr<eng::Material>& material) {
  if (inside)
    inside->material = material;
  if (outside)
    outside->material = material;
}

void SwingingDoorScript::Inspect(eng::FieldSink& sink) const {
  auto materialName = [](const std::shared_ptr<eng::Material>& m) {
    return m ? m->name : std::string();
  };
  sink.Reference("gc", InspectTarget(gc));
  sink.Reference("orbel", InspectTarget(orbel));
  sink.Reference("barrier", InspectTarget(barrier));
  sink.Reference("obstacle", InspectTarget(obstacle));
  sink.Reference("trigger", InspectTarget(trigger));
  sink.Reference("inside", InspectTarget(inside));
  sink.Reference("outside", InspectTarget(outside));
  sink.Field("closed", materialName(closed));
  sink.Field("open", materialName(open));
  sink.Field("locked", materialName(locked));
  sink.Field("doorOpen", InspectAsset(doorOpen));
  sink.Field("orbelDoor", InspectAsset(orbelDoor));
  sink.Field("openTime", openTime);
  sink.Field("lockTime", lockTime);
  sink.Field("bDoorOpen", bDoorOpen);
  sink.Field("bDoorLocked", bDoorLocked);
  sink.Field("requirementMet", requirementMet);
  sink.Reference("myAudio", InspectTarget(myAudio));
}

}  // namespace orbel
