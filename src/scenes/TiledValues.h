#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "scenes/MapSchema.h"
#include "scenes/SchoolMap.h"

// Reading the values of a Tiled file whose kinds may be wrong. Every read checks the kind first:
// nlohmann throws on a wrong one, and a map must never take the game down. A fault is handed to
// a report, worded for the designer, and the read gives nothing.
namespace orbel::map {

/// Receives one fault, without the file and object the caller prefixes.
using Report = std::function<void(const std::string&)>;

/// What a JSON value is, as a message says it: "a string", "an array"...
std::string KindOf(const nlohmann::json& value);
/// A value as written, cut short; containers by their kind only.
std::string Show(const nlohmann::json& value);
/// "an int", "a float", "a Marker".
std::string WithArticle(std::string_view word);

/// The member `key` of an object, or none (also when `object` is not an object).
const nlohmann::json* Member(const nlohmann::json& object, const char* key);
/// A whole number that fits an int.
std::optional<int> IntOf(const nlohmann::json& value);

/// A number the object must have.
std::optional<double> NumberField(const nlohmann::json& object, const char* key,
                                  const Report& report);
/// A positive whole number the object must have.
std::optional<int> SizeField(const nlohmann::json& object, const char* key, const Report& report);
/// An optional flag, false when absent.
bool FlagField(const nlohmann::json& object, const char* key, const Report& report);

/// Fills `out` with every property of `defs` from the owner's Tiled property list: the value the
/// file sets, else the default (Tiled leaves out values equal to the type's default, so most
/// objects set few or none). `ownerName` ("a Notebook") says in messages who has which ones.
void ReadProperties(const nlohmann::json& owner, const std::vector<PropertyDef>& defs,
                    std::string_view ownerName, Properties& out, const Report& report);

}  // namespace orbel::map
