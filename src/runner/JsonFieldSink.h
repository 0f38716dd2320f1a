#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Inspect.h"

namespace orbel {

/// Collects the fields a component lists into one JSON object: numbers, booleans, strings,
/// vectors as [x, y, z], int lists as arrays, references as the target's name or null.
/// Floats are written with the fewest digits that read back as the same float (0.1, not
/// 0.100000001490116).
class JsonFieldSink final : public eng::FieldSink {
 public:
  using eng::FieldSink::Field;

  void Field(std::string_view name, bool value) override;
  void Field(std::string_view name, int value) override;
  void Field(std::string_view name, float value) override;
  void Field(std::string_view name, const std::string& value) override;
  void Field(std::string_view name, const glm::vec3& value) override;
  void Field(std::string_view name, const std::vector<int>& value) override;
  void Reference(std::string_view name, const eng::GameObject* target) override;

  /// The float as the JSON number with the shortest exact text.
  static nlohmann::ordered_json Number(float value);

  const nlohmann::ordered_json& fields() const { return fields_; }

 private:
  nlohmann::ordered_json fields_ = nlohmann::ordered_json::object();
};

}  // namespace orbel
