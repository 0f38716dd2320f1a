#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "TeacherWorld.h"
#include "characters/AILocationSelectorScript.h"
#include "characters/AudioQueueScript.h"
#include "characters/DetentionTextScript.h"
#include "characters/OrbelScript.h"
#include "characters/PrincipalScript.h"
#include "characters/WanderLocations.h"
#include "doors/DoorScript.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/Text.h"
#include "player/PlayerScript.h"

namespace orbel::test {

/// A small school floor with a real navigation mesh, for the Principal:
///
///     z
///     ^             wall at x = 20, z in [5, 45]
///  50 +-------------------#--------------------+
///     |                   #   Principal        |   Principal (30, 0, 30)
///     |                   #                    |
///     |      +--office--+                      |   office volume x in [-4, 4], z in [-6, 0],
/// -50 +------+----------+----------------------+-> x   holding (0, 0, -4) and (0, 0, -2)
///    -50                                      50
///
/// The player carries a disabled `PlayerScript`: it only holds the guilt that the tests set, so
/// guilt neither runs out nor comes from moving. The teacher stands still and never looks for
/// the player, so the priority of the noise it follows is left as the Principal's call sets it.
/// The Principal is made inactive; `Activate()` wakes it the way spoop mode does.
class PrincipalWorld {
 public:
  static constexpr float kDt = TeacherWorld::kDt;
  static constexpr float kWallX = 20.0f;
  /// [units] the player's and the Principal's origins sit at the middle of their bodies, this
  /// far above the floor, so the sight ray between them runs clear of the floor.
  static constexpr float kBodyHeight = 1.0f;
  static inline const glm::vec3 kPrincipalStart{30.0f, 0.0f, 30.0f};
  /// Behind the wall as seen from the Principal's start.
  static inline const glm::vec3 kHidden{10.0f, 0.0f, 30.0f};
  static inline const glm::vec3 kOfficeCentre{0.0f, 2.0f, -3.0f};
  static inline const glm::vec3 kOfficeSize{8.0f, 4.0f, 6.0f};

  ScratchDir dir;
  eng::Engine engine;

  eng::GameObject* playerObject = nullptr;
  PlayerScript* playerScript = nullptr;
  eng::GameObject* principalObject = nullptr;
  PrincipalScript* principal = nullptr;
  eng::NavMeshAgent* agent = nullptr;
  eng::AudioSource* voice = nullptr;  // the source the voice queue speaks through
  AudioQueueScript* queue = nullptr;
  eng::AudioSource* quiet = nullptr;
  OrbelScript* orbel = nullptr;
  eng::NavMeshAgent* orbelAgent = nullptr;
  DoorScript* door = nullptr;
  eng::Text* detentionText = nullptr;
  AILocationSelectorScript* selector = nullptr;
  std::vector<eng::GameObject*> locations;
  StepProbe* probe = nullptr;

  // The clips, each a different short sound.
  std::shared_ptr<eng::AudioClip> noRunning = Clip("no running");
  std::shared_ptr<eng::AudioClip> noFaculty = Clip("no faculty");
  std::shared_ptr<eng::AudioClip> noEating = Clip("no eating");
  std::shared_ptr<eng::AudioClip> noDrinking = Clip("no drinking");
  std::shared_ptr<eng::AudioClip> noEscaping = Clip("no escaping");
  std::shared_ptr<eng::AudioClip> delay = Clip("delay");
  std::shared_ptr<eng::AudioClip> detention = Clip("detention");
  std::shared_ptr<eng::AudioClip> whistle = Clip("whistle");
  std::vector<std::shared_ptr<eng::AudioClip>> times{Clip("15 seconds"), Clip("30 seconds"),
                                                     Clip("45 seconds"), Clip("60 seconds"),
                                                     Clip("99 seconds")};
  std::vector<std::shared_ptr<eng::AudioClip>> scolds{Clip("scold 0"), Clip("scold 1"),
                                                      Clip("scold 2")};

  explicit PrincipalWorld(unsigned seed = 7) : engine(ScratchConfig(dir, seed)) {
    Box("Floor", {0.0f, -0.5f, 0.0f}, {100.0f, 1.0f, 100.0f});
    Box("Wall", {kWallX, 5.0f, 25.0f}, {1.0f, 10.0f, 40.0f});
    engine.nav().Bake();

    eng::GameObject& office = engine.CreateObject("Office Trigger");
    office.SetLayer(eng::LayerMask::kIgnoreRaycastLayer);
    office.transform().SetPosition(kOfficeCentre);
    auto& officeBox = office.AddComponent<eng::BoxCollider>();
    officeBox.SetSize(kOfficeSize);
    officeBox.SetTrigger(true);

    playerObject = &engine.CreateObject("Player");
    playerObject->SetTag("Player");
    playerObject->transform().SetPosition({30.0f, kBodyHeight, 20.0f});
    auto& capsule = playerObject->AddComponent<eng::CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(2.0f);
    playerScript = &playerObject->AddComponent<PlayerScript>();
    playerScript->SetEnabled(false);

    eng::GameObject& doorObject = engine.CreateObject("Door");
    doorObject.transform().SetPosition({0.0f, 0.0f, 0.5f});
    door = &doorObject.AddComponent<DoorScript>();

    eng::GameObject& teacher = engine.CreateObject("Orbel");
    teacher.transform().SetPosition({-30.0f, 0.0f, 30.0f});
    orbelAgent = &teacher.AddComponent<eng::NavMeshAgent>();
    orbelAgent->speed = 0.0f;
    orbel = &teacher.AddComponent<OrbelScript>();
    orbel->baseTime = 1000.0f;  // never takes a step
    orbel->mask = eng::LayerMask::kNothing;

    eng::GameObject& marker = engine.CreateObject("PrincipalWanderTarget");
    selector = &marker.AddComponent<AILocationSelectorScript>();
    SetLocations({kPrincipalStart});

    principalObject = &engine.CreateObject("Principal");
    principalObject->SetActive(false);
    principalObject->SetTag("NPC");
    principalObject->transform().SetPosition(kPrincipalStart);
    auto& body = principalObject->AddComponent<eng::CapsuleCollider>();
    body.SetRadius(0.5f);
    body.SetHeight(2.0f);
    body.SetTrigger(true);
    agent = &principalObject->AddComponent<eng::NavMeshAgent>();
    agent->speed = 5.0f;
    agent->acceleration = 1000.0f;  // at full speed within a physics step
    agent->radius = 0.5f;
    agent->baseOffset = kBodyHeight;
    voice = &principalObject->AddComponent<eng::AudioSource>();
    queue = &principalObject->AddComponent<AudioQueueScript>();
    principal = &principalObject->AddComponent<PrincipalScript>();
    eng::GameObject& quietObject = engine.CreateObject("Principal Whistle");
    quietObject.transform().SetParent(&principalObject->transform(), false);
    quiet = &quietObject.AddComponent<eng::AudioSource>();

    principal->player = &playerObject->transform();
    principal->playerScript = playerScript;
    principal->orbelScript = orbel;
    principal->wanderTarget = &marker.transform();
    principal->wanderer = selector;
    principal->officeDoor = door;
    principal->quietAudioDevice = quiet;
    principal->audNoRunning = noRunning;
    principal->audNoFaculty = noFaculty;
    principal->audNoEating = noEating;
    principal->audNoDrinking = noDrinking;
    principal->audNoEscaping = noEscaping;
    principal->aud_Delay = delay;
    principal->audDetention = detention;
    principal->aud_Whistle = whistle;
    for (std::size_t i = 0; i < times.size(); ++i)
      principal->audTimes[i] = times[i];
    for (std::size_t i = 0; i < scolds.size(); ++i)
      principal->audScolds[i] = scolds[i];

    eng::GameObject& textObject = engine.CreateObject("Detention Text");
    detentionText = &textObject.AddComponent<eng::Text>();
    textObject.AddComponent<DetentionTextScript>().door = door;

    probe = &engine.CreateObject("Probe").AddComponent<StepProbe>();
  }

  /// Replaces the wander locations with markers at these points.
  void SetLocations(const std::vector<glm::vec3>& points) {
    ReplaceWanderLocations(engine, *selector, locations, points);
  }

  /// Wakes the Principal; its first run is in the next frame.
  void Activate() { principalObject->SetActive(true); }
  void Frame(float dt = kDt) { engine.RunFrame(dt); }
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(dt);
  }
  /// Frames of `kDt` covering `seconds`.
  static int FramesFor(float seconds) { return static_cast<int>(seconds / kDt + 0.5f); }
  /// Runs frames until `done` holds, at most `limit`; true when it came.
  template <class Done>
  bool RunUntil(Done done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done())
        return true;
      engine.RunFrame(kDt);
    }
    return done();
  }

  /// Stands the player on the floor point `p`.
  void PlacePlayer(const glm::vec3& p) {
    playerObject->transform().SetPosition(p + glm::vec3(0.0f, kBodyHeight, 0.0f));
  }
  void Guilty(const std::string& type, float seconds = 1.0f) {
    playerScript->guiltType = type;
    playerScript->guilt = seconds;
  }
  /// Puts the Principal at `p` at once, as a teleport would.
  void PlacePrincipal(const glm::vec3& p) {
    agent->Warp(p);
    principalObject->transform().SetPosition(p);
  }
  glm::vec3 PrincipalPosition() const { return principalObject->transform().position(); }
  glm::vec3 PlayerPosition() const { return playerObject->transform().position(); }

  /// Keeps the voice queue's source busy, so that queued clips wait and can be read.
  void SilenceQueue() {
    voice->clip = eng::AudioClip::FromSamples("busy", std::vector<float>(1000), 1, 1000);
    voice->loop = true;
    voice->Play();
  }
  std::vector<std::shared_ptr<eng::AudioClip>> Queued() const {
    std::vector<std::shared_ptr<eng::AudioClip>> clips;
    for (int i = 0; i < queue->audioInQueueForTest(); ++i)
      clips.push_back(queue->queuedClipForTest(i));
    return clips;
  }

  static std::shared_ptr<eng::AudioClip> Clip(const std::string& name) {
    return eng::AudioClip::FromSamples(name, std::vector<float>(300), 1, 1000);
  }

 private:
  eng::GameObject& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size) {
    eng::GameObject& o = engine.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<eng::BoxCollider>().SetSize(size);
    return o;
  }
};

}  // namespace orbel::test
