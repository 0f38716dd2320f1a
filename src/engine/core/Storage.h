#pragma once
#include <string>
namespace eng {
// Placeholder: filled in with the services.
class Storage {
 public:
  explicit Storage(std::string dataDir) : dataDir_(std::move(dataDir)) {}
 static std::string DefaultDataDir(const std::string& appId) { return "/tmp/" + appId; }

 private:
  std::string dataDir_;
};
}  // namespace eng
