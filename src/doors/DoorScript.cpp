/*
 * Runs a door on two separate countdowns, one for being open and one for being locked, both
 * lowered in Update. Openings come from the player's key press, tested with a look ray, or from a
 * character touching the trigger volume. Both paths check the lock first and end in OpenDoor,
 * which restarts the open countdown; CloseDoor runs from Update once that countdown is spent.
 * Colliders, face materials and the open flag change together in those two methods.
 */
#include "doors/DoorScript.h"

#include <glm/glm.hpp>

#include "ads/AdMediation.h"
#include "characters/OrbelScript.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/DataBase.h"
#include "game/InspectRef.h"
#include "input/InputManager.h"
#include "player/PlayerScript.h"

namespace orbel {
namespace {

/// How a collider prints in the trigger trace: its object's name and its shape.
std::string Printable(const eng::Collider& collider) {
  const char* shape = "Collider";
  if (dynamic_cast<const eng::BoxCollider*>(&collider) != nullptr)
    shape = "BoxCollider";
  else if (dynamic_cast<const eng::SphereCollider*>(&collider) != nullptr)
    shape = "SphereCollider";
  else if (dynamic_cast<const eng::CapsuleCollider*>(&collider) != nullptr)
    shape = "CapsuleCollider";
  return collider.gameObject().name() + " (" + shape + ")";
}

void SetColliderEnabled(const eng::Ref<eng::Collider>& collider, bool enabled) {
  if (collider)
    collider->SetEnabled(enabled);
}

}  // namespace

void DoorScript::Start() {
  myAudio = gameObject().GetComponent<eng::AudioSource>();
  if (const DataBase* registry = DataBase::instance) {
    if (registry->player)
      player = &registry->player->transform();
    // Copied even when the registry holds none, whereas player keeps its earlier value in that
    // case.
    orbel = registry->orbel;
  }
}

// Countdowns run before input, so a press is judged on this frame's lock state. With 0.01 s of
// open time left and a 0.016 s frame, the door closes, and a press in that frame opens it again
// for the full time.
void DoorScript::Update() {
  const float dt = engine().time().deltaTime();

  // Lock countdown: the lock lifts on the first frame after its time has run out.
  if (lockTime > 0.0f)
    lockTime -= dt;
  else if (bDoorLocked)
    bDoorLocked = false;

  // Open countdown.
  if (openTime > 0.0f)
    openTime -= dt;

  // Closing, whether or not the door is locked.
  if (openTime <= 0.0f && bDoorOpen)
    CloseDoor();

  // Opening by the player; a paused game opens nothing.
  if (InputManager::Instance().GetButtonDown("Action") && engine().time().timeScale() != 0.0f)
    TryOpenByPlayer();
}

void DoorScript::TryOpenByPlayer() {
  const eng::Camera* camera = engine().render().mainCamera();
  if (camera == nullptr || !trigger || !player)
    return;
  const eng::Transform& view = camera->transform();
  const auto hit =
      engine().physics().Raycast(view.position(), view.forward(), openingDistance, mask);
  // Another collider in the way, if its layer is in the mask, ends the attempt here.
  if (!hit || hit->collider != trigger.get())
    return;
  // Measured from the player's object to the door's origin, while the ray starts at the camera, so
  // both must be within reach.
  if (glm::distance(player->position(), transform().position()) >= openingDistance)
    return;
  // Tested before the noise, so trying a locked door is not heard.
  if (bDoorLocked)
    return;
  // Comes with every successful press, even on a door that is already open.
  if (orbel && orbel->isActiveAndEnabled())
    orbel->Hear(transform().position(), kNoisePriority);
  OpenDoor();
}

void DoorScript::OpenDoor() {
  // Must read the flag before it is set below: repeated calls from OnTriggerStay then extend the
  // opening without replaying the sound.
  if (!bDoorOpen && myAudio)
    myAudio->PlayOneShot(doorOpen, 1.0f);
  SetColliderEnabled(barrier, false);
  SetColliderEnabled(invisibleBarrier, false);
  bDoorOpen = true;
  SetFaces(open);
  // Set, not added: with 1.2 s left, a new opening gives 3 s, not 4.2 s.
  openTime = kOpenSeconds;
}

void DoorScript::CloseDoor() {
  SetColliderEnabled(barrier, true);
  SetColliderEnabled(invisibleBarrier, true);
  bDoorOpen = false;
  SetFaces(closed);
  if (myAudio)
    myAudio->PlayOneShot(doorClose, 1.0f);
}

// Replaces what is left of an earlier lock, even a longer one. With a time of 0 or less, the next
// Update lifts the lock.
void DoorScript::LockDoor(float time) {
  bDoorLocked = true;
  lockTime = time;
}

// Time left in lockTime cannot lock the door again, because Update only ever clears the flag.
void DoorScript::UnlockDoor() {
  bDoorLocked = false;
}

void DoorScript::OnTriggerEnter(eng::Collider& other) {
  if (db)
    eng::log::Info("Enter {} {}", other.gameObject().name(), other.gameObject().tag());
  OpenForCharacter(other);
}

// Repeats the attempt while contact lasts, so a character already waiting inside gets through once
// the lock lifts.
void DoorScript::OnTriggerStay(eng::Collider& other) {
  if (db)
    eng::log::Info("Stay {} {}", Printable(other), other.gameObject().tag());
  OpenForCharacter(other);
}

void DoorScript::OpenForCharacter(const eng::Collider& other) {
  // Characters open doors silently: the teacher hears only the player.
  if (!bDoorLocked && other.gameObject().CompareTag("NPC"))
    OpenDoor();
}

void DoorScript::SetFaces(const std::shared_ptr<eng::Material>& material) {
  if (inside)
    inside->material = material;
  if (outside)
    outside->material = material;
}

void DoorScript::InterstitialClosed(const std::string& advertiser) {
  AdMediation& mediation = AdMediation::Instance();
  if (!mediation.IsDebug())
    return;
  const std::string line = "Interstitial closed from: " + advertiser + " -> Resume Game ";
  eng::log::Info("{}", line);
  mediation.ScreenWriteLine(line);
}

void DoorScript::Inspect(eng::FieldSink& sink) const {
  sink.Field("openingDistance", openingDistance);
  sink.Reference("player", InspectTarget(player));
  sink.Reference("orbel", InspectTarget(orbel));
  sink.Reference("barrier", InspectTarget(barrier));
  sink.Reference("trigger", InspectTarget(trigger));
  sink.Reference("invisibleBarrier", InspectTarget(invisibleBarrier));
  sink.Reference("inside", InspectTarget(inside));
  sink.Reference("outside", InspectTarget(outside));
  sink.Field("doorOpen", InspectAsset(doorOpen));
  sink.Field("doorClose", InspectAsset(doorClose));
  sink.Field("closed", closed ? closed->name : std::string());
  sink.Field("open", open ? open->name : std::string());
  sink.Field("bDoorOpen", bDoorOpen);
  sink.Field("bDoorLocked", bDoorLocked);
  sink.Field("openTime", openTime);
  sink.Field("lockTime", lockTime);
  sink.Reference("myAudio", InspectTarget(myAudio));
  // Shown as a signed number: a mask with all 32 bits set reads as -1.
  sink.Field("mask", static_cast<int>(mask));
  sink.Field("db", db);
}

}  // namespace orbel
