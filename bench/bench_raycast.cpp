// Ray cast cost in a scene the size of a school wing: 500 objects, 50 of them with box
// colliders (40 walls, 10 trigger volumes), rays aimed the way the aim ray is (eye height,
// level, unlimited length).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

struct Ray {
  glm::vec3 origin;
  glm::vec3 direction;
};

class RaycastScene {
 public:
  RaycastScene() {
    eng::log::SetLevel(eng::log::Level::kWarning);
    for (int i = 0; i < 500; ++i) {
      // Objects on a 25 x 20 grid, 4 units apart; every tenth one has a collider.
      eng::GameObject& o = engine_.CreateObject("object" + std::to_string(i));
      const float x = static_cast<float>(i % 25) * 4.0f - 48.0f;
      const float z = static_cast<float>(i / 25) * 4.0f - 38.0f;
      o.transform().SetPosition({x, 1.0f, z});
      if (i % 10 != 0)
        continue;
      auto& box = o.AddComponent<eng::BoxCollider>();
      const bool trigger = (i / 10) % 5 == 0;
      box.SetTrigger(trigger);
      box.SetSize(trigger ? glm::vec3(2.0f) : glm::vec3(3.0f, 2.5f, 0.3f));
    }
    engine_.RunFrame(eng::Time::kFixedDeltaTime);
    // Rays from across the floor, nearly level, in turning directions; about a third hit.
    for (int i = 0; i < 256; ++i) {
      const float angle = static_cast<float>(i) * 2.399963f;  // golden angle
      const glm::vec3 origin{std::sin(angle * 3.0f) * 40.0f, 1.5f, std::cos(angle * 5.0f) * 35.0f};
      rays_.push_back({origin, {std::cos(angle), -0.02f, std::sin(angle)}});
    }
  }

  eng::PhysicsWorld& physics() { return engine_.physics(); }
  const Ray& ray(size_t i) const { return rays_[i % rays_.size()]; }

 private:
  eng::Engine engine_;
  std::vector<Ray> rays_;
};

void RunRays(benchmark::State& state, bool autoSync, eng::QueryTriggers triggers) {
  RaycastScene scene;
  scene.physics().SetAutoSyncTransforms(autoSync);
  size_t i = 0;
  int64_t hits = 0;
  for (auto _ : state) {
    const Ray& r = scene.ray(i++);
    auto hit = scene.physics().Raycast(r.origin, r.direction, eng::PhysicsWorld::kInfinity,
                                       eng::LayerMask::kDefaultRaycastLayers, triggers);
    hits += hit.has_value() ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(i);
}

void BM_Raycast(benchmark::State& state) {
  RunRays(state, true, eng::QueryTriggers::kCollide);
}
BENCHMARK(BM_Raycast);

void BM_RaycastIgnoreTriggers(benchmark::State& state) {
  RunRays(state, true, eng::QueryTriggers::kIgnore);
}
BENCHMARK(BM_RaycastIgnoreTriggers);

// Without the transform check before each ray (what a caller casting many rays per frame can
// opt into after one SyncTransforms).
void BM_RaycastNoAutoSync(benchmark::State& state) {
  RunRays(state, false, eng::QueryTriggers::kCollide);
}
BENCHMARK(BM_RaycastNoAutoSync);

void BM_RaycastAll(benchmark::State& state) {
  RaycastScene scene;
  size_t i = 0;
  for (auto _ : state) {
    const Ray& r = scene.ray(i++);
    auto hits = scene.physics().RaycastAll(r.origin, r.direction);
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_RaycastAll);

}  // namespace
