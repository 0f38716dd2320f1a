#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "doors/DoorScript.h"
#include "doors/SwingingDoorScript.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClockAudioBackend.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/SchoolFixture.h"

namespace orbel::test {

/// The school of the game tests with doors put into it. Doors stand straight ahead of the
/// player (who is at the origin, the camera 4 units up looking along +Z), so "Action" looks at
/// them; a character is a tagged capsule moved by its transform.
class DoorWorld {
 public:
  School s;

  std::shared_ptr<eng::Material> closedLook = eng::Material::Make("closed");
  std::shared_ptr<eng::Material> openLook = eng::Material::Make("open");
  std::shared_ptr<eng::Material> lockedLook = eng::Material::Make("locked");
  std::shared_ptr<eng::AudioClip> openClip = Clip("doorOpen", 0.25f);
  std::shared_ptr<eng::AudioClip> closeClip = Clip("doorClose", 0.25f);
  std::shared_ptr<eng::AudioClip> orbelDoorClip = Clip("orbelDoor", 1.5f);

  /// A classroom door whose trigger box reaches 2 units to either side of its position.
  struct Door {
    eng::GameObject* object = nullptr;
    DoorScript* script = nullptr;
    eng::BoxCollider* trigger = nullptr;
    eng::BoxCollider* barrier = nullptr;
    eng::BoxCollider* invisibleBarrier = nullptr;
    eng::MeshRenderer* inside = nullptr;
    eng::MeshRenderer* outside = nullptr;
    eng::AudioSource* audio = nullptr;
  };

  Door MakeDoor(const glm::vec3& position, float openingDistance) {
    Door d;
    d.object = &s.engine.CreateObject("Door");
    d.object->transform().SetPosition(position);
    d.audio = &d.object->AddComponent<eng::AudioSource>();
    d.trigger = &d.object->AddComponent<eng::BoxCollider>();
    d.trigger->SetSize({4.0f, 10.0f, 4.0f});
    d.trigger->SetTrigger(true);
    d.barrier = &Child(*d.object, "Barrier").AddComponent<eng::BoxCollider>();
    d.barrier->SetSize({4.0f, 10.0f, 0.2f});
    d.invisibleBarrier = &Child(*d.object, "InvisibleBarrier").AddComponent<eng::BoxCollider>();
    d.invisibleBarrier->SetSize({4.0f, 10.0f, 0.2f});
    d.inside = &Face(*d.object, "Inside");
    d.outside = &Face(*d.object, "Outside");
    d.script = &d.object->AddComponent<DoorScript>();
    d.script->openingDistance = openingDistance;
    d.script->barrier = d.barrier;
    d.script->trigger = d.trigger;
    d.script->invisibleBarrier = d.invisibleBarrier;
    d.script->inside = d.inside;
    d.script->outside = d.outside;
    d.script->doorOpen = openClip;
    d.script->doorClose = closeClip;
    d.script->closed = closedLook;
    d.script->open = openLook;
    d.script->mask = eng::LayerMask::Bit(eng::LayerMask::kDefaultLayer);
    return d;
  }

  /// A swinging door with a trigger box 4 units deep, a barrier and an obstacle that the scene
  /// sets up closed, as a door that waits for the notebooks would be.
  struct SwingingDoor {
    eng::GameObject* object = nullptr;
    SwingingDoorScript* script = nullptr;
    eng::BoxCollider* trigger = nullptr;
    eng::BoxCollider* barrier = nullptr;
    eng::GameObject* obstacle = nullptr;
    eng::MeshRenderer* inside = nullptr;
    eng::MeshRenderer* outside = nullptr;
    eng::AudioSource* audio = nullptr;
  };

  SwingingDoor MakeSwingingDoor(const glm::vec3& position) {
    SwingingDoor d;
    d.object = &s.engine.CreateObject("SwingingDoor");
    d.object->transform().SetPosition(position);
    d.audio = &d.object->AddComponent<eng::AudioSource>();
    d.trigger = &d.object->AddComponent<eng::BoxCollider>();
    d.trigger->SetSize({4.0f, 10.0f, 4.0f});
    d.trigger->SetTrigger(true);
    d.barrier = &Child(*d.object, "Barrier").AddComponent<eng::BoxCollider>();
    d.barrier->SetSize({4.0f, 10.0f, 0.2f});
    d.obstacle = &Child(*d.object, "Obstacle");
    d.obstacle->AddComponent<eng::NavMeshObstacle>().size = {4.0f, 4.0f, 1.0f};
    d.inside = &Face(*d.object, "Inside");
    d.outside = &Face(*d.object, "Outside");
    d.inside->material = closedLook;
    d.outside->material = closedLook;
    d.script = &d.object->AddComponent<SwingingDoorScript>();
    d.script->barrier = d.barrier;
    d.script->obstacle = d.obstacle;
    d.script->trigger = d.trigger;
    d.script->inside = d.inside;
    d.script->outside = d.outside;
    d.script->closed = closedLook;
    d.script->open = openLook;
    d.script->locked = lockedLook;
    d.script->doorOpen = openClip;
    d.script->orbelDoor = orbelDoorClip;
    return d;
  }

  /// A character: a capsule tagged "NPC" on a kinematic body, placed by its transform.
  eng::GameObject& Character(const glm::vec3& position) {
    eng::GameObject& c = s.engine.CreateObject("Character");
    c.SetTag("NPC");
    c.transform().SetPosition(position);
    auto& body = c.AddComponent<eng::RigidBody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    c.AddComponent<eng::CapsuleCollider>();
    return c;
  }

  /// Makes the teacher active and keeps it from stepping (and re-targeting) during a test, so
  /// the priority of the noise it follows shows what it heard.
  void WakeTeacher() {
    s.orbel->baseTime = 1000.0f;
    s.orbelObject->SetActive(true);
    s.Frame();
  }
  float HeardPriority() const { return s.orbel->currentPriorityForTest(); }

  /// Voices of `clip` that are playing now.
  int Playing(const std::shared_ptr<eng::AudioClip>& clip) {
    auto& clock = dynamic_cast<eng::ClockAudioBackend&>(s.engine.audio().backend());
    int n = 0;
    // Voice ids are handed out from 1 upwards and never reused.
    for (eng::VoiceId id = 1; id < 4096; ++id) {
      const auto* voice = clock.Find(id);
      if (voice != nullptr && voice->clip == clip && voice->state == eng::VoiceState::kPlaying)
        ++n;
    }
    return n;
  }

  /// [frames] of the school's 1/64 s frames in `seconds`.
  static int FramesIn(float seconds) { return static_cast<int>(seconds * 64.0f + 0.5f); }

 private:
  eng::GameObject& Child(eng::GameObject& parent, const std::string& name) {
    eng::GameObject& c = s.engine.CreateObject(name);
    c.transform().SetParent(&parent.transform());
    c.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    return c;
  }
  eng::MeshRenderer& Face(eng::GameObject& parent, const std::string& name) {
    return Child(parent, name).AddComponent<eng::MeshRenderer>();
  }
};

}  // namespace orbel::test
