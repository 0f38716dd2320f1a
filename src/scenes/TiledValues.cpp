/*
 * Turns the JSON of a Tiled object into checked C++ values. ReadProperties first fills the result
 * with defaults, then hands each list entry to ReadProperty, which settles the name, duplicates
 * and the declared type before ConvertValue looks at the value itself. A failed check makes one
 * report and leaves the stored value as it was, so a bad entry does not stop the ones after it.
 * The field readers treat plain members in the same way, on top of Member and IntOf. Nothing is
 * kept between calls.
 */
#include "scenes/TiledValues.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

namespace orbel::map {

namespace {

using nlohmann::json;

std::string Join(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words)
    joined += (joined.empty() ? "" : ", ") + word;
  return joined;
}

/// A number that fits a float; Tiled writes a whole one as a JSON integer.
std::optional<float> FloatOf(const json& value) {
  if (!value.is_number())
    return std::nullopt;
  const double number = value.get<double>();
  // Written as a negated <= so that NaN, which fails every comparison, is refused too. 1e39 is
  // beyond a float's largest value, about 3.4e38, and converting it would be undefined.
  if (!(std::abs(number) <= std::numeric_limits<float>::max()))
    return std::nullopt;
  return static_cast<float>(number);
}

// These words serve twice: they are compared with the type written in the file and shown in
// messages. They must therefore match Tiled's spelling exactly.
const char* TiledTypeName(PropertyType type) {
  switch (type) {
    case PropertyType::kString:
      return "string";
    case PropertyType::kInt:
      return "int";
    case PropertyType::kFloat:
      return "float";
    case PropertyType::kBool:
      return "bool";
    case PropertyType::kObject:
      return "object";
  }
  return "string";
}

/// For messages: a type as the file declares it ("a color"), an unknown one quoted.
std::string DeclaredType(const std::string& type) {
  // Longer than PropertyType on purpose: "color", "file" and "class" are real Tiled types that no
  // definition can ask for, yet a message should name them plainly.
  static const char* const kTiledTypes[] = {"string", "int",  "float",  "bool",
                                            "color",  "file", "object", "class"};
  for (const char* known : kTiledTypes) {
    if (type == known)
      return WithArticle(type);
  }
  return "of type " + Show(json(type));
}

// The result points into `defs`, so it holds only as long as that list is unchanged.
const PropertyDef* FindDef(const std::vector<PropertyDef>& defs, std::string_view name) {
  for (const PropertyDef& def : defs) {
    if (def.name == name)
      return &def;
  }
  return nullptr;
}

/// The value of a property whose declared type matched; an empty result sets `fault`.
std::optional<PropertyValue> ConvertValue(const json& value, const PropertyDef& def,
                                          std::string& fault) {
  const std::string expected = WithArticle(TiledTypeName(def.type));
  switch (def.type) {
    case PropertyType::kBool:
      if (value.is_boolean())
        return value.get<bool>();
      break;
    case PropertyType::kInt:
    // An object property holds the other object's id, a whole number, so it is read like an int.
    case PropertyType::kObject:
      if (const std::optional<int> whole = IntOf(value))
        return *whole;
      // Separates a whole number that is too big from a wrong kind: 3000000000 "is out of an int's
      // range", while 2.5 falls through to "holds 2.5, expected an int".
      if (value.is_number_integer()) {
        fault = "is " + Show(value) + ", out of an int's range";
        return std::nullopt;
      }
      break;
    case PropertyType::kFloat:
      if (const std::optional<float> number = FloatOf(value))
        return *number;
      if (value.is_number()) {
        fault = "is " + Show(value) + ", out of a float's range";
        return std::nullopt;
      }
      break;
    case PropertyType::kString:
      if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        // An empty list of choices allows any text; otherwise the match is exact, capitals
        // included.
        if (def.choices.empty() ||
            std::find(def.choices.begin(), def.choices.end(), text) != def.choices.end())
          return text;
        fault = "is " + Show(value) + ", expected one of " + Join(def.choices);
        return std::nullopt;
      }
      break;
  }
  fault = "holds " + Show(value) + ", expected " + expected;
  return std::nullopt;
}

void ReadProperty(const json& entry, const std::vector<PropertyDef>& defs, std::string_view owner,
                  std::set<std::string, std::less<>>& seen, Properties& out, const Report& report) {
  if (!entry.is_object()) {
    report("a property is " + KindOf(entry) + ", expected an object");
    return;
  }
  const json* name = Member(entry, "name");
  if (name == nullptr || !name->is_string()) {
    report("a property has no name");
    return;
  }
  const auto& key = name->get_ref<const std::string&>();
  const std::string quoted = "property \"" + key + "\"";
  const PropertyDef* def = FindDef(defs, key);
  if (def == nullptr) {
    std::vector<std::string> known;
    for (const PropertyDef& each : defs)
      known.push_back(each.name);
    report("unknown " + quoted + " (" + std::string(owner) + " has " +
           (known.empty() ? "none" : Join(known)) + ")");
    return;
  }
  // The name is noted before its type and value are checked, so a second entry counts as a repeat
  // even if the first was refused. The first one stands.
  if (!seen.insert(key).second) {
    report(quoted + " is set twice");
    return;
  }
  // Files of older Tileds leave out the type of a string.
  std::string type = "string";
  // With no type given, "string" stays, so an int property without one is reported as a string
  // where an int was expected.
  if (const json* declared = Member(entry, "type")) {
    if (!declared->is_string()) {
      report(quoted + " has type " + Show(*declared) + ", expected " +
             WithArticle(TiledTypeName(def->type)));
      return;
    }
    type = declared->get<std::string>();
  }
  // Compared before the value is read: a property declared int is refused where a float is due,
  // though its number would convert.
  if (type != TiledTypeName(def->type)) {
    report(quoted + " is " + DeclaredType(type) + ", expected " +
           WithArticle(TiledTypeName(def->type)));
    return;
  }
  const json* value = Member(entry, "value");
  if (value == nullptr) {
    report(quoted + " has no value");
    return;
  }
  std::string fault;
  // Stores on success alone, so a refused value leaves the default in place.
  if (std::optional<PropertyValue> converted = ConvertValue(*value, *def, fault))
    out[key] = std::move(*converted);
  else
    report(quoted + " " + fault);
}

}  // namespace

std::string KindOf(const json& value) {
  if (value.is_null())
    return "null";
  if (value.is_boolean())
    return "a bool";
  if (value.is_number())
    return "a number";
  if (value.is_string())
    return "a string";
  if (value.is_array())
    return "an array";
  if (value.is_object())
    return "an object";
  return "binary data";
}

std::string Show(const json& value) {
  if (!value.is_primitive())
    return KindOf(value);
  // Escaped to ASCII, so that cutting it short never splits a character.
  std::string text = value.dump(-1, ' ', true);
  // The limit includes the dots: a longer text keeps its first 37 characters and gains "...", 40
  // in all. A string cut this way loses its closing quote.
  constexpr std::size_t kLongest = 40;
  if (text.size() > kLongest)
    text = text.substr(0, kLongest - 3) + "...";
  return text;
}

// Goes by the first letter, not the sound; an empty word gets "a ".
std::string WithArticle(std::string_view word) {
  const bool vowel = !word.empty() && std::string_view("aeiouAEIOU").find(word[0]) != word.npos;
  return (vowel ? "an " : "a ") + std::string(word);
}

// Points into the document instead of copying, so the result must not outlive `object`.
const json* Member(const json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::optional<int> IntOf(const json& value) {
  // Unsigned comes first because nlohmann counts those as integers too. Read as signed,
  // 18446744073709551615 would turn into -1 and pass the range check.
  if (value.is_number_unsigned()) {
    const auto whole = value.get<std::uint64_t>();
    if (whole <= static_cast<std::uint64_t>(INT_MAX))
      return static_cast<int>(whole);
  } else if (value.is_number_integer()) {
    const auto whole = value.get<std::int64_t>();
    if (whole >= INT_MIN && whole <= INT_MAX)
      return static_cast<int>(whole);
  }
  return std::nullopt;
}

std::optional<double> NumberField(const json& object, const char* key, const Report& report) {
  const json* value = Member(object, key);
  if (value == nullptr) {
    report(std::string("has no \"") + key + "\"");
    return std::nullopt;
  }
  if (!value->is_number()) {
    report(std::string("\"") + key + "\" is " + KindOf(*value) + ", expected a number");
    return std::nullopt;
  }
  return value->get<double>();
}

std::optional<int> SizeField(const json& object, const char* key, const Report& report) {
  const json* value = Member(object, key);
  // A missing member and one that is no int both end up empty here, and join zero and negatives in
  // the single report below.
  const std::optional<int> size = value != nullptr ? IntOf(*value) : std::nullopt;
  if (size && *size > 0)
    return size;
  report(std::string("\"") + key + "\" is " + (value != nullptr ? Show(*value) : "missing") +
         ", expected a positive whole number");
  return std::nullopt;
}

// A wrong kind also gives false, but with a report; a caller cannot tell the cases apart from the
// result.
bool FlagField(const json& object, const char* key, const Report& report) {
  const json* value = Member(object, key);
  if (value == nullptr)
    return false;
  if (!value->is_boolean()) {
    report(std::string("\"") + key + "\" is " + Show(*value) + ", expected true or false");
    return false;
  }
  return value->get<bool>();
}

void ReadProperties(const json& owner, const std::vector<PropertyDef>& defs,
                    std::string_view ownerName, Properties& out, const Report& report) {
  // Done before anything can fail, so each defined name has a value on every way out. Values
  // already in `out` under those names are overwritten.
  for (const PropertyDef& def : defs)
    out[def.name] = def.defaultValue;
  const json* list = Member(owner, "properties");
  if (list == nullptr)
    return;
  if (!list->is_array()) {
    report("\"properties\" is " + KindOf(*list) + ", expected an array");
    return;
  }
  // Fresh for each owner, so two objects may set the same property.
  std::set<std::string, std::less<>> seen;
  for (const json& entry : *list)
    ReadProperty(entry, defs, ownerName, seen, out, report);
}

}  // namespace orbel::map
