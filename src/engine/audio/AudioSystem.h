#pragma once

#include "engine/core/EngineSystem.h"

namespace eng {

class Engine;

// Placeholder: filled in by its subsystem.
class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine) : engine_(engine) {}

 private:
  [[maybe_unused]] Engine& engine_;
};

}  // namespace eng
