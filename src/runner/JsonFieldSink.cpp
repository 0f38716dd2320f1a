#include "runner/JsonFieldSink.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/DecimalText.h"
#include "engine/core/GameObject.h"

namespace orbel {

nlohmann::ordered_json JsonFieldSink::Number(float value) {
  if (!std::isfinite(value))
    return nullptr;  // JSON has no infinities; null says "not a number" plainly
  if (value == 0.0f)
    return 0.0;  // no "-0.0" from a rotation that came out a hair below zero
  // The shortest text of the float, so 0.1f is written 0.1, not 0.10000000149011612.
  return eng::ParseDecimal(eng::ShortestDecimal(value)).value_or(static_cast<double>(value));
}

void JsonFieldSink::Field(std::string_view name, bool value) {
  fields_[std::string(name)] = value;
}

void JsonFieldSink::Field(std::string_view name, int value) {
  fields_[std::string(name)] = value;
}

void JsonFieldSink::Field(std::string_view name, float value) {
  fields_[std::string(name)] = Number(value);
}

void JsonFieldSink::Field(std::string_view name, const std::string& value) {
  fields_[std::string(name)] = value;
}

void JsonFieldSink::Field(std::string_view name, const glm::vec3& value) {
  fields_[std::string(name)] =
      nlohmann::ordered_json::array({Number(value.x), Number(value.y), Number(value.z)});
}

void JsonFieldSink::Field(std::string_view name, const std::vector<int>& value) {
  fields_[std::string(name)] = value;
}

void JsonFieldSink::Reference(std::string_view name, const eng::GameObject* target) {
  if (target == nullptr)
    fields_[std::string(name)] = nullptr;
  else
    fields_[std::string(name)] = target->name();
}

}  // namespace orbel
