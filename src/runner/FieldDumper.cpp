/*
 * Turns a live object into ordered JSON and picks single values out of such JSON by a textual
 * path. Dump combines the transform's vectors with an entry per component, whose listed fields
 * come from handing a JsonFieldSink to its Inspect. Lookup works later on one of those field
 * objects, with Step consuming the path piece by piece. Nothing is kept between calls.
 */
#include "runner/FieldDumper.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Inspect.h"
#include "engine/core/Transform.h"
#include "runner/JsonFieldSink.h"

namespace orbel {

namespace {

nlohmann::ordered_json Vector(const glm::vec3& v) {
  return nlohmann::ordered_json::array(
      {JsonFieldSink::Number(v.x), JsonFieldSink::Number(v.y), JsonFieldSink::Number(v.z)});
}

/// One `.x`/`.y`/`.z`/`[i]` step into an array; null when it does not apply.
const nlohmann::ordered_json* Step(const nlohmann::ordered_json& value, std::string_view& path) {
  if (!value.is_array())
    return nullptr;
  size_t index = 0;
  // The letters are plain indices, so `.y` is 'y' - 'x' = 1 and works on an int list as well as on
  // a vector.
  if (path.size() >= 2 && path[0] == '.' && (path[1] == 'x' || path[1] == 'y' || path[1] == 'z')) {
    index = static_cast<size_t>(path[1] - 'x');
    path.remove_prefix(2);
  } else if (!path.empty() && path[0] == '[') {
    const size_t close = path.find(']');
    if (close == std::string_view::npos)
      return nullptr;
    // Parsing into an unsigned type refuses "[-1]", an empty "[]" gives an error code, and the
    // pointer check refuses trailing characters as in "[1a]".
    const auto [ptr, ec] = std::from_chars(path.data() + 1, path.data() + close, index);
    if (ec != std::errc() || ptr != path.data() + close)
      return nullptr;
    path.remove_prefix(close + 1);
  } else {
    return nullptr;
  }
  return index < value.size() ? &value[index] : nullptr;
}

}  // namespace

std::string FieldDumper::TypeName(const eng::Component& component) {
  const char* mangled = typeid(component).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Drop every namespace ("orbel::", "eng::", anonymous ones), but not those inside template
  // arguments.
  const size_t templateStart = name.find('<');
  // Searching backwards from the '<' leaves scopes in the arguments alone: "orbel::Box<eng::Item>"
  // becomes "Box<eng::Item>". Without a '<' the start is npos and the whole name is searched.
  const size_t lastScope = name.rfind("::", templateStart);
  if (lastScope != std::string::npos)
    name.erase(0, lastScope + 2);
  return name;
}

nlohmann::ordered_json FieldDumper::TransformFields(const eng::Transform& transform) {
  return {{"position", Vector(transform.position())},
          {"eulerAngles", Vector(transform.eulerAngles())},
          {"localScale", Vector(transform.localScale())}};
}

std::optional<nlohmann::ordered_json> FieldDumper::Fields(const eng::Component& component) {
  // Component and Inspectable are separate bases, so this cast across the object's dynamic type is
  // what tells whether it can list fields.
  const auto* inspectable = dynamic_cast<const eng::Inspectable*>(&component);
  if (inspectable == nullptr)
    return std::nullopt;
  JsonFieldSink sink;
  inspectable->Inspect(sink);
  return sink.fields();
}

nlohmann::ordered_json FieldDumper::Dump(const eng::GameObject& object) {
  nlohmann::ordered_json components = nlohmann::ordered_json::array();
  components.push_back({{"type", "Transform"}, {"fields", TransformFields(object.transform())}});
  for (const auto& c : object.components()) {
    nlohmann::ordered_json entry = {{"type", TypeName(*c)}};
    // A component that is not inspectable gets no "fields" key at all, which differs from an
    // inspectable one that lists nothing.
    if (auto fields = Fields(*c))
      entry["fields"] = std::move(*fields);
    components.push_back(std::move(entry));
  }
  return {{"name", object.name()},
          {"active", object.activeInHierarchy()},
          {"tag", object.tag()},
          {"components", std::move(components)}};
}

std::optional<nlohmann::ordered_json> FieldDumper::Lookup(const nlohmann::ordered_json& fields,
                                                          std::string_view path) {
  if (!fields.is_object())
    return std::nullopt;
  // Listed names may themselves hold dots or brackets ("axes[0]"), so the longest listed prefix
  // wins and only what follows it is read as steps.
  for (size_t length = path.size(); length > 0; --length) {
    const auto it = fields.find(std::string(path.substr(0, length)));
    if (it == fields.end())
      continue;
    // For "position.x" the listed name "position" matches and ".x" is left for Step. If a step
    // fails, the search goes on with shorter names.
    std::string_view rest = path.substr(length);
    const nlohmann::ordered_json* value = &*it;
    while (value != nullptr && !rest.empty())
      value = Step(*value, rest);
    if (value != nullptr)
      return *value;
  }
  return std::nullopt;
}

}  // namespace orbel
