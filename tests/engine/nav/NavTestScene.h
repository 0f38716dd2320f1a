#pragma once

#include <functional>
#include <string>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"

namespace eng::test {

constexpr float kFrame = 0.02f;  // one physics step per frame

/// An engine with helpers to lay out floors and walls as static boxes and to run frames.
class NavTestScene {
 public:
  explicit NavTestScene(EngineConfig config = {}) : engine(std::move(config)) {}

  Engine engine;

  NavSystem& nav() { return engine.nav(); }

  /// A static box: the object sits at `position`; the collider has full size `size`.
  GameObject& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                  float yawDegrees = 0.0f) {
    GameObject& o = engine.CreateObject(name);
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles({0.0f, yawDegrees, 0.0f});
    o.AddComponent<BoxCollider>().SetSize(size);
    return o;
  }

  /// A 60 x 40 floor whose top is at y = 0, centred on the origin.
  GameObject& Floor() { return Box("Floor", {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 40.0f}); }

  /// A wall 1 thick and 10 high along z at x = 0, from z0 to z1.
  GameObject& WallAlongZ(float z0, float z1) {
    return Box("Wall", {0.0f, 5.0f, 0.5f * (z0 + z1)}, {1.0f, 10.0f, z1 - z0});
  }

  NavMeshAgent& Agent(const glm::vec3& position, const std::string& name = "Agent") {
    GameObject& o = engine.CreateObject(name);
    o.transform().SetPosition(position);
    return o.AddComponent<NavMeshAgent>();
  }

  /// Runs frames until `done` holds (checked after each) or `maxFrames` ran; the frames run.
  int RunUntil(const std::function<bool()>& done, int maxFrames,
               const std::function<void()>& eachFrame = {}) {
    for (int i = 1; i <= maxFrames; ++i) {
      engine.RunFrame(kFrame);
      if (eachFrame)
        eachFrame();
      if (done())
        return i;
    }
    return maxFrames + 1;
  }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i)
      engine.RunFrame(kFrame);
  }
};

inline float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

}  // namespace eng::test
