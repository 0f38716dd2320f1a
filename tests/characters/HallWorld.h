#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "characters/AILocationSelectorScript.h"
#include "characters/CraftersScript.h"
#include "characters/SweepScript.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClockAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/GameControllerScript.h"
#include "support/TempDir.h"

namespace orbel::test {

/// A long school hall with a real navigation mesh, the player, the main camera, a game
/// controller and a teacher's agent, for the characters that keep away from the player or sweep
/// past it:
///
///     z
///  150 +-------+      Crafters' contact drops the player at (5, 80) and the teacher at
///      |       |      (5, 125), both on this floor.
///      |       |
///      |   P   |      player at the origin, the camera 2 units up looking along +Z
///  -50 +-------+--> x
///     -30     30
///
/// Frames are 1/64 s, so whole and half seconds end on exact frames.
class HallWorld {
 public:
  static constexpr float kDt = 1.0f / 64.0f;
  static constexpr int kCharacterLayer = 8;

  eng::test::TempDir dir;
  eng::Engine engine;

  eng::GameObject* playerObject = nullptr;
  eng::RigidBody* playerBody = nullptr;
  eng::GameObject* cameraObject = nullptr;
  eng::GameObject* controllerObject = nullptr;
  GameControllerScript* gc = nullptr;
  eng::GameObject* teacherObject = nullptr;
  eng::NavMeshAgent* teacherAgent = nullptr;

  explicit HallWorld(unsigned seed = 7) : engine(Config(dir, seed)) {
    Box("Floor", {0.0f, -0.5f, 50.0f}, {60.0f, 1.0f, 200.0f});
    engine.nav().Bake();

    playerObject = &engine.CreateObject("Player");
    playerObject->SetTag("Player");
    playerBody = &playerObject->AddComponent<eng::RigidBody>();
    playerBody->SetUseGravity(false);
    playerBody->SetFreezeRotation(true);
    auto& capsule = playerObject->AddComponent<eng::CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(3.0f);
    capsule.SetCenter({0.0f, 1.5f, 0.0f});

    cameraObject = &engine.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0.0f, 2.0f, 0.0f});
    cameraObject->AddComponent<eng::Camera>();

    controllerObject = &engine.CreateObject("GameController");
    gc = &controllerObject->AddComponent<GameControllerScript>();

    teacherObject = &engine.CreateObject("Orbel");
    teacherObject->transform().SetPosition({20.0f, 0.0f, 40.0f});
    teacherAgent = &teacherObject->AddComponent<eng::NavMeshAgent>();
    teacherAgent->speed = 0.0f;
  }

  void Frame() { engine.RunFrame(kDt); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(kDt);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 64.0f + 0.5f)); }

  /// The camera looks along +Z (towards the far end of the hall) or the other way.
  void LookDownTheHall(bool along) {
    cameraObject->transform().LookAt(cameraObject->transform().position() +
                                     glm::vec3(0.0f, 0.0f, along ? 1.0f : -1.0f));
  }

  /// A solid box, added after the bake so that agents walk through where it stands.
  eng::GameObject& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size) {
    eng::GameObject& o = engine.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<eng::BoxCollider>().SetSize(size);
    return o;
  }

  /// A character body: agent (at full speed within a physics step), audio source and a trigger
  /// capsule, on the character layer.
  eng::GameObject& Character(const std::string& name, const glm::vec3& at, float speed) {
    eng::GameObject& o = engine.CreateObject(name);
    o.SetLayer(kCharacterLayer);
    o.transform().SetPosition(at);
    auto& agent = o.AddComponent<eng::NavMeshAgent>();
    agent.speed = speed;
    agent.acceleration = 1000.0f;
    agent.radius = 0.5f;
    o.AddComponent<eng::AudioSource>();
    auto& body = o.AddComponent<eng::CapsuleCollider>();
    body.SetRadius(1.0f);
    body.SetHeight(3.0f);
    body.SetCenter({0.0f, 1.5f, 0.0f});
    body.SetTrigger(true);
    return o;
  }

  /// Voices of `clip` that are playing now.
  int Playing(const std::shared_ptr<eng::AudioClip>& clip) {
    auto& clock = dynamic_cast<eng::ClockAudioBackend&>(engine.audio().backend());
    int n = 0;
    // Voice ids are handed out from 1 upwards and never reused.
    for (eng::VoiceId id = 1; id < 4096; ++id) {
      const auto* voice = clock.Find(id);
      if (voice != nullptr && voice->clip == clip && voice->state == eng::VoiceState::kPlaying)
        ++n;
    }
    return n;
  }

  static std::shared_ptr<eng::AudioClip> Clip(const std::string& name, float seconds) {
    const int rate = 1000;
    return eng::AudioClip::FromSamples(
        name, std::vector<float>(static_cast<std::size_t>(seconds * rate)), 1, rate);
  }

  /// A 1 x 1 unit sprite.
  static std::shared_ptr<eng::Sprite> Picture(const std::string& name) {
    auto sprite = eng::Sprite::FromTexture(eng::Texture::Solid(200, 200, 200), 1.0f);
    sprite->name = name;
    return sprite;
  }

 private:
  static eng::EngineConfig Config(const eng::test::TempDir& dir, unsigned seed) {
    eng::EngineConfig config;
    config.dataDir = dir.path();
    config.seed = seed;
    return config;
  }
};

/// Crafters in the hall, 70 units ahead of the player (far enough for its body to show), with
/// its body a sprite on a child object. Its object is inactive until `Activate()`, as before
/// spoop mode.
class CraftersWorld : public HallWorld {
 public:
  static inline const glm::vec3 kCraftersStart{0.0f, 0.0f, 70.0f};

  eng::GameObject* craftersObject = nullptr;
  CraftersScript* crafters = nullptr;
  eng::NavMeshAgent* agent = nullptr;
  eng::GameObject* body = nullptr;
  eng::SpriteRenderer* picture = nullptr;
  std::shared_ptr<eng::Sprite> calmSprite = Picture("calm");
  std::shared_ptr<eng::Sprite> angrySprite = Picture("angry");
  std::shared_ptr<eng::AudioClip> intro = Clip("craftersIntro", 1.0f);
  std::shared_ptr<eng::AudioClip> loop = Clip("craftersLoop", 0.5f);

  explicit CraftersWorld(unsigned seed = 7) : HallWorld(seed) {
    craftersObject = &Character("Crafters", kCraftersStart, 5.0f);
    craftersObject->SetActive(false);
    agent = craftersObject->GetComponent<eng::NavMeshAgent>();
    body = &engine.CreateObject("CraftersBody");
    body->transform().SetParent(&craftersObject->transform(), false);
    body->transform().SetLocalPosition({0.0f, 1.5f, 0.0f});
    picture = &body->AddComponent<eng::SpriteRenderer>();
    picture->sprite = calmSprite;

    crafters = &craftersObject->AddComponent<CraftersScript>();
    crafters->player = &playerObject->transform();
    crafters->orbel = &teacherObject->transform();
    crafters->orbelAgent = teacherAgent;
    crafters->sprite = body;
    crafters->gc = gc;
    crafters->craftersRenderer = picture;
    crafters->spriteImage = picture;
    crafters->angrySprite = angrySprite;
    crafters->aud_Intro = intro;
    crafters->aud_Loop = loop;
    crafters->mask = eng::LayerMask::kDefaultRaycastLayers & ~eng::LayerMask::Bit(kCharacterLayer);
    gc->crafters = craftersObject;
  }

  /// Wakes Crafters as spoop mode does; its first run is in the next frame.
  void Activate() { craftersObject->SetActive(true); }
  bool BodyShown() const { return body->activeSelf(); }
};

/// Sweep at home at the origin of the hall with three wander spots (the first two are the
/// hallway ones), and the player standing aside. Inactive until `Activate()`.
class SweepWorld : public HallWorld {
 public:
  static inline const glm::vec3 kHome{0.0f, 0.0f, 20.0f};

  eng::GameObject* sweepObject = nullptr;
  SweepScript* sweep = nullptr;
  eng::NavMeshAgent* agent = nullptr;
  AILocationSelectorScript* selector = nullptr;
  std::vector<eng::GameObject*> locations;
  std::shared_ptr<eng::AudioClip> sweepLine = Clip("sweepLine", 0.5f);
  std::shared_ptr<eng::AudioClip> intro = Clip("sweepIntro", 0.5f);

  explicit SweepWorld(unsigned seed = 7) : HallWorld(seed) {
    playerObject->transform().SetPosition({-20.0f, 0.0f, -40.0f});

    eng::GameObject& marker = engine.CreateObject("SweepTarget");
    selector = &marker.AddComponent<AILocationSelectorScript>();
    selector->newLocation.clear();
    for (const glm::vec3& p : {glm::vec3(0.0f, 0.0f, 30.0f), glm::vec3(0.0f, 0.0f, 40.0f),
                               glm::vec3(20.0f, 0.0f, 100.0f)}) {
      eng::GameObject& o = engine.CreateObject("SweepSpot");
      o.transform().SetPosition(p);
      locations.push_back(&o);
      selector->newLocation.emplace_back(&o.transform());
    }

    sweepObject = &Character("Gotta Sweep", kHome, 20.0f);
    sweepObject->SetActive(false);
    agent = sweepObject->GetComponent<eng::NavMeshAgent>();
    sweep = &sweepObject->AddComponent<SweepScript>();
    sweep->wanderTarget = &marker.transform();
    sweep->wanderer = selector;
    sweep->aud_Sweep = sweepLine;
    sweep->aud_Intro = intro;
  }

  void Activate() { sweepObject->SetActive(true); }
};

}  // namespace orbel::test
