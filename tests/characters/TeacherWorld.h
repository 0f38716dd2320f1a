#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "characters/AILocationSelectorScript.h"
#include "characters/Billboard.h"
#include "characters/OrbelScript.h"
#include "characters/WanderLocations.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "support/TempDir.h"

namespace orbel::test {

using ScratchDir = eng::test::TempDir;

inline eng::EngineConfig ScratchConfig(const ScratchDir& dir, unsigned seed = 7) {
  eng::EngineConfig config;
  config.dataDir = dir.path();
  config.seed = seed;
  return config;
}

/// Runs a callback in every physics step after the teacher's own, and another late in every
/// frame. Made after the teacher, so the engine calls it after the teacher.
class StepProbe : public eng::Component {
 public:
  std::function<void()> onFixed;
  std::function<void()> onLate;

 protected:
  void FixedUpdate() override {
    if (onFixed)
      onFixed();
  }
  void LateUpdate() override {
    if (onLate)
      onLate();
  }
};

/// A small school floor with a real navigation mesh, for the teacher:
///
///     z
///     ^          wall at x = 10 with a 6-unit doorway at z in (-3, 3)
///  50 +----------#--------------+
///     |          #              |
///     |  player  .    teacher   |     player (0, 0, 0), teacher (25, 0, 0)
///     |          #              |
/// -50 +----------#--------------+--> x
///    -50         10             50
///
/// The teacher stands on its own layer, which its sight mask leaves out. It is made inactive;
/// `Activate()` wakes it the way spoop mode does, and its first run comes in the next frame.
class TeacherWorld {
 public:
  static constexpr float kDt = 1.0f / 64.0f;  // frames that end whole and half seconds exactly
  static constexpr int kTeacherLayer = 8;
  static constexpr int kWallLayer = 9;
  static constexpr float kWallX = 10.0f;
  static constexpr float kDoorHalfWidth = 3.0f;
  static inline const glm::vec3 kTeacherStart{25.0f, 0.0f, 0.0f};

  ScratchDir dir;
  eng::Engine engine;

  eng::GameObject* playerObject = nullptr;
  eng::GameObject* teacherObject = nullptr;
  OrbelScript* orbel = nullptr;
  eng::NavMeshAgent* agent = nullptr;
  eng::AudioSource* orbelAudio = nullptr;
  eng::Animator* animator = nullptr;
  Billboard* billboard = nullptr;
  eng::Camera* camera = nullptr;
  AILocationSelectorScript* selector = nullptr;
  std::vector<eng::GameObject*> locations;
  StepProbe* probe = nullptr;

  explicit TeacherWorld(unsigned seed = 7) : engine(ScratchConfig(dir, seed)) {
    Box("Floor", {0.0f, -0.5f, 0.0f}, {100.0f, 1.0f, 100.0f});
    // The wall, in two pieces either side of the doorway.
    const float pieceLength = 50.0f - kDoorHalfWidth;
    const float pieceCentre = kDoorHalfWidth + 0.5f * pieceLength;
    for (float side : {-1.0f, 1.0f})
      Box("Wall", {kWallX, 5.0f, side * pieceCentre}, {1.0f, 10.0f, pieceLength})
          .SetLayer(kWallLayer);
    engine.nav().Bake();

    playerObject = &engine.CreateObject("Player");
    playerObject->SetTag("Player");
    auto& capsule = playerObject->AddComponent<eng::CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(3.0f);
    capsule.SetCenter({0.0f, 1.5f, 0.0f});

    eng::GameObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.transform().SetPosition({0.0f, 2.0f, 0.0f});
    camera = &cameraObject.AddComponent<eng::Camera>();

    eng::GameObject& marker = engine.CreateObject("WanderTarget");
    selector = &marker.AddComponent<AILocationSelectorScript>();
    SetLocations({{40.0f, 0.0f, -40.0f}, {40.0f, 0.0f, 40.0f}, {30.0f, 0.0f, 20.0f}});

    teacherObject = &engine.CreateObject("Orbel");
    teacherObject->SetActive(false);
    teacherObject->SetLayer(kTeacherLayer);
    teacherObject->transform().SetPosition(kTeacherStart);
    auto& body = teacherObject->AddComponent<eng::CapsuleCollider>();
    body.SetCenter({0.0f, 1.0f, 0.0f});
    body.SetTrigger(true);
    agent = &teacherObject->AddComponent<eng::NavMeshAgent>();
    agent->speed = 0.0f;
    agent->acceleration = 1000.0f;  // at full speed within a physics step
    agent->radius = 0.5f;
    orbelAudio = &teacherObject->AddComponent<eng::AudioSource>();
    orbel = &teacherObject->AddComponent<OrbelScript>();
    orbel->baseTime = 2.0f;
    orbel->speed = 5.0f;
    orbel->angerRate = 1.0f;
    orbel->player = &playerObject->transform();
    orbel->wanderTarget = &marker.transform();
    orbel->wanderer = selector;
    orbel->slap = eng::AudioClip::FromSamples("slap", std::vector<float>(300), 1, 1000);
    orbel->mask = eng::LayerMask::kDefaultRaycastLayers & ~eng::LayerMask::Bit(kTeacherLayer);

    eng::GameObject& picture = engine.CreateObject("Picture");
    picture.transform().SetParent(&teacherObject->transform(), false);
    animator = &picture.AddComponent<eng::Animator>();
    auto controller = std::make_shared<eng::AnimatorController>();
    controller->AddParameter("slap", eng::AnimatorController::ParameterType::kTrigger);
    controller->AddState("idle", {});
    controller->AddState("slap", {});
    controller->AddTransition(
        {.to = "slap", .conditions = {eng::AnimatorController::Condition::Trigger("slap")}});
    animator->controller = controller;
    billboard = &picture.AddComponent<Billboard>();
    orbel->orbelAnimator = animator;

    probe = &engine.CreateObject("Probe").AddComponent<StepProbe>();
  }

  /// Replaces the wander locations with markers at these points.
  void SetLocations(const std::vector<glm::vec3>& points) {
    ReplaceWanderLocations(engine, *selector, locations, points);
  }

  /// Wakes the teacher; its first run is in the next frame.
  void Activate() { teacherObject->SetActive(true); }
  void Frame(float dt = kDt) { engine.RunFrame(dt); }
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(dt);
  }
  void PlacePlayer(const glm::vec3& p) { playerObject->transform().SetPosition(p); }
  glm::vec3 TeacherPosition() const { return teacherObject->transform().position(); }
  /// Hides the player behind the wall, out of the teacher's sight.
  void HidePlayer() { PlacePlayer({0.0f, 0.0f, 30.0f}); }

 private:
  eng::GameObject& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size) {
    eng::GameObject& o = engine.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<eng::BoxCollider>().SetSize(size);
    return o;
  }
};

/// Distance across the floor, ignoring height.
inline float Flat(const glm::vec3& a, const glm::vec3& b) {
  return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

}  // namespace orbel::test
