#pragma once

#include "engine/core/EngineSystem.h"

namespace eng {

class Engine;

// Placeholder: filled in by its subsystem.
class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine) : engine_(engine) {}

 private:
  [[maybe_unused]] Engine& engine_;
};

}  // namespace eng
