#pragma once
#include <string>
namespace eng {
struct EngineConfig;
// Placeholder: filled in with the services.
class Application {
 public:
  explicit Application(const EngineConfig&) {}
};
}  // namespace eng
