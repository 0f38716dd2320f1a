#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace eng::test {

/// Records the trigger calls its object gets, as "label.Enter(other object)", into a journal
/// shared by the scene; `onEnter` lets a test act from inside a call.
class TriggerProbe : public Component {
 public:
  TriggerProbe(std::vector<std::string>& journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}

  std::function<void(Collider&)> onEnter;
  std::function<void(Collider&)> onStay;

 protected:
  void OnTriggerEnter(Collider& other) override {
    Note("Enter", other);
    if (onEnter)
      onEnter(other);
  }
  void OnTriggerStay(Collider& other) override {
    Note("Stay", other);
    if (onStay)
      onStay(other);
  }
  void OnTriggerExit(Collider& other) override { Note("Exit", other); }

 private:
  void Note(const char* what, Collider& other) {
    journal_.push_back(label_ + "." + what + "(" + other.gameObject().name() + ")");
  }

  std::vector<std::string>& journal_;
  std::string label_;
};

/// A static box (a wall, or a trigger volume with `trigger`).
inline BoxCollider& AddBox(Engine& engine, const std::string& name, const glm::vec3& position,
                           const glm::vec3& size, bool trigger = false) {
  GameObject& o = engine.CreateObject(name);
  o.transform().SetPosition(position);
  auto& box = o.AddComponent<BoxCollider>();
  box.SetSize(size);
  box.SetTrigger(trigger);
  return box;
}

/// A sphere with a rigid body, without gravity: kinematic (moved by its transform) or dynamic.
inline RigidBody& AddBall(Engine& engine, const std::string& name, const glm::vec3& position,
                          bool kinematic, float radius = 0.5f) {
  GameObject& o = engine.CreateObject(name);
  o.transform().SetPosition(position);
  o.AddComponent<SphereCollider>().SetRadius(radius);
  auto& body = o.AddComponent<RigidBody>();
  body.SetKinematic(kinematic);
  body.SetUseGravity(false);
  return body;
}

/// Runs `frames` frames of one physics step each.
inline void Step(Engine& engine, int frames = 1) {
  for (int i = 0; i < frames; ++i)
    engine.RunFrame(Time::kFixedDeltaTime);
}

}  // namespace eng::test
