#pragma once

#include "engine/core/EngineSystem.h"

namespace eng {

class Engine;

// Placeholder: filled in by its subsystem.
class NavSystem : public EngineSystem {
 public:
  explicit NavSystem(Engine& engine) : engine_(engine) {}

 private:
  [[maybe_unused]] Engine& engine_;
};

}  // namespace eng
