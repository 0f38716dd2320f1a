#pragma once

#include "engine/core/EngineSystem.h"

namespace eng {

class Engine;

// Placeholder: filled in by its subsystem.
class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(Engine& engine) : engine_(engine) {}

 private:
  [[maybe_unused]] Engine& engine_;
};

}  // namespace eng
