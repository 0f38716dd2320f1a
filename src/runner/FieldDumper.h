#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {
class Component;
class GameObject;
class Transform;
}  // namespace eng

namespace orbel {

/// Turns objects and their components into JSON through `eng::Inspectable`, and finds single
/// fields in the result for the script's checks.
///
/// An object reads as {"name", "active", "tag", "components": [{"type", "fields"}, ...]}; the
/// first entry is always the "Transform" (world "position" and "eulerAngles", "localScale").
/// Components that cannot list their fields appear with their type only.
class FieldDumper {
 public:
  /// The component's class name without its namespaces ("PlayerScript", "BoxCollider").
  static std::string TypeName(const eng::Component& component);
  static nlohmann::ordered_json TransformFields(const eng::Transform& transform);
  /// The fields the component lists, or null when it is not inspectable.
  static std::optional<nlohmann::ordered_json> Fields(const eng::Component& component);
  static nlohmann::ordered_json Dump(const eng::GameObject& object);

  /// The field named by `path` in `fields`: a listed name, optionally followed by `.x`, `.y`,
  /// `.z` or `[i]` steps into vectors and lists. Null when there is no such field.
  static std::optional<nlohmann::ordered_json> Lookup(const nlohmann::ordered_json& fields,
                                                      std::string_view path);
};

}  // namespace orbel
