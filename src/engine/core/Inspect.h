#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class GameObject;

/// Receives the public fields of a component by name, for dumps and test scripts.
class FieldSink {
 public:
  virtual ~FieldSink() = default;
  virtual void Field(std::string_view name, bool value) = 0;
  virtual void Field(std::string_view name, int value) = 0;
  virtual void Field(std::string_view name, float value) = 0;
  virtual void Field(std::string_view name, const std::string& value) = 0;
  virtual void Field(std::string_view name, const glm::vec3& value) = 0;
  virtual void Field(std::string_view name, const std::vector<int>& value) = 0;
  /// A reference to another object: its name, or none when the reference is empty.
  virtual void Reference(std::string_view name, const GameObject* target) = 0;

  void Field(std::string_view name, const char* value) { Field(name, std::string(value)); }
  void Field(std::string_view name, double value) { Field(name, static_cast<float>(value)); }
};

/// A component that can list its public fields under their own names.
class Inspectable {
 public:
  virtual ~Inspectable() = default;
  virtual void Inspect(FieldSink& sink) const = 0;
};

}  // namespace eng
