// Frame cost of the teacher hunting: a small school of rooms with doorways, the player walking
// a loop through it, and one or eight teachers that cast their sight ray and drive their agent
// in every physics step, stepping every half second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/AILocationSelectorScript.h"
#include "characters/OrbelScript.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTeacherLayer = 8;

/// Walks its object round a loop through the rooms, so the teachers keep re-aiming.
class LoopWalker final : public eng::Component {
 protected:
  void Update() override {
    angle_ += 0.4f * engine().time().deltaTime();
    transform().SetPosition({25.0f * std::cos(angle_), 0.0f, 25.0f * std::sin(angle_)});
  }

 private:
  float angle_ = 0.0f;
};

eng::GameObject& Box(eng::Scene& scene, const char* name, glm::vec3 position, glm::vec3 size) {
  auto& o = scene.CreateObject(name);
  o.transform().SetPosition(position);
  o.AddComponent<eng::BoxCollider>().SetSize(size);
  return o;
}

/// A 100 x 100 floor cut into a 4 x 4 grid of rooms by walls with 6-unit doorways, 29 wander
/// locations, the player and `teachers` teachers sharing one wander-target selector.
std::unique_ptr<eng::Engine> MakeSchool(int teachers, bool sight) {
  eng::log::SetLevel(eng::log::Level::kError);
  eng::EngineConfig config;
  config.seed = 42;
  config.dataDir = "/tmp/orbel-bench";
  auto engine = std::make_unique<eng::Engine>(config);
  engine->scenes().Register("School", [teachers, sight](eng::Scene& scene) {
    Box(scene, "Floor", {0, -0.5f, 0}, {100, 1, 100});
    // Walls along x and along z at -25, 0, 25, each in four pieces with a doorway in the middle
    // of every room side.
    for (float line : {-25.0f, 0.0f, 25.0f}) {
      for (float room : {-37.5f, -12.5f, 12.5f, 37.5f}) {
        for (float side : {-1.0f, 1.0f}) {
          const float centre = room + side * 7.75f;  // 9.5 long, leaving 6 between the two
          Box(scene, "Wall", {line, 2.5f, centre}, {0.5f, 5, 9.5f});
          Box(scene, "Wall", {centre, 2.5f, line}, {9.5f, 5, 0.5f});
        }
      }
    }

    auto& player = scene.CreateObject("Player");
    player.SetTag("Player");
    auto& capsule = player.AddComponent<eng::CapsuleCollider>();
    capsule.SetHeight(3.0f);
    capsule.SetCenter({0, 1.5f, 0});
    player.AddComponent<LoopWalker>();

    auto& marker = scene.CreateObject("WanderTarget");
    auto& selector = marker.AddComponent<orbel::AILocationSelectorScript>();
    for (int i = 0; i < orbel::AILocationSelectorScript::kDefaultLocationCount; ++i) {
      auto& spot = scene.CreateObject("WanderLocation");
      spot.transform().SetPosition({-40.0f + 10.0f * static_cast<float>(i % 9), 0.0f,
                                    -40.0f + 27.0f * static_cast<float>(i / 9)});
      selector.newLocation[static_cast<std::size_t>(i)] = &spot.transform();
    }

    auto slap = eng::AudioClip::FromSamples("slap", std::vector<float>(200), 1, 1000);
    for (int i = 0; i < teachers; ++i) {
      auto& o = scene.CreateObject("Orbel");
      o.SetLayer(kTeacherLayer);
      o.transform().SetPosition(
          {-37.5f + 25.0f * static_cast<float>(i % 4), 0.0f, i < 4 ? -37.5f : 37.5f});
      o.AddComponent<eng::CapsuleCollider>().SetTrigger(true);
      auto& agent = o.AddComponent<eng::NavMeshAgent>();
      agent.radius = 0.5f;
      agent.acceleration = 40.0f;
      o.AddComponent<eng::AudioSource>();
      auto& orbel = o.AddComponent<orbel::OrbelScript>();
      orbel.baseTime = 3.0f;
      orbel.orbelAnger = 2.5f;  // a step every half second
      orbel.speed = 20.0f;
      orbel.angerRate = 1.0f;
      orbel.player = &player.transform();
      orbel.wanderTarget = &marker.transform();
      orbel.wanderer = selector;
      orbel.slap = slap;
      // Blind teachers still cast the ray, but it can hit nothing: the cost of the ray itself.
      orbel.mask = sight
                       ? eng::LayerMask::kDefaultRaycastLayers & ~eng::LayerMask::Bit(kTeacherLayer)
                       : eng::LayerMask::kNothing;
    }
  });
  engine->LoadSceneNow("School");
  engine->nav().Bake();
  for (int i = 0; i < 120; ++i)
    engine->RunFrame(kFrame);
  return engine;
}

void BM_FrameWithTeachersHunting(benchmark::State& state) {
  const int teachers = static_cast<int>(state.range(0));
  const bool sight = state.range(1) != 0;
  auto engine = MakeSchool(teachers, sight);
  // How often a teacher had the player in sight (its destination on the player) at a frame's
  // end: shows the benchmark measures a hunt, not teachers wandering blind.
  const eng::Transform& player = engine->Find("Player")->transform();
  const std::vector<orbel::OrbelScript*> all = engine->FindComponents<orbel::OrbelScript>();
  std::int64_t frames = 0;
  std::int64_t chasing = 0;
  for (auto _ : state) {
    engine->RunFrame(kFrame);
    ++frames;
    for (const orbel::OrbelScript* orbel : all) {
      const auto* agent = orbel->gameObject().GetComponent<eng::NavMeshAgent>();
      const glm::vec3 d = agent->destination() - player.position();
      chasing += d.x * d.x + d.z * d.z < 4.0f ? 1 : 0;
    }
  }
  if (!all.empty() && frames > 0)
    state.counters["inSight"] = static_cast<double>(chasing) /
                                static_cast<double>(frames * static_cast<std::int64_t>(all.size()));
  state.SetLabel(std::to_string(teachers) + (sight ? " hunting" : " blind") +
                 " teacher(s), 48 walls, 60 fps frames");
}
BENCHMARK(BM_FrameWithTeachersHunting)
    ->ArgNames({"teachers", "sight"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({8, 1})
    ->Args({1, 0})
    ->Args({8, 0})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
