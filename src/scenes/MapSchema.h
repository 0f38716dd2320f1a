#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

// What a school map may hold: the object types a designer places in Tiled, each with its
// custom properties and their defaults. The loader checks a map against it, the builder reads
// the values through it, and the Tiled object-types file shipped beside the maps is written
// from it, so the three never disagree.
namespace orbel::map {

/// Tiled's property types that school maps use. An object reference holds the id of another
/// object of the map (0 for none).
enum class PropertyType { kString, kInt, kFloat, kBool, kObject };

/// A property's value; an object reference is its id, as an int.
using PropertyValue = std::variant<bool, int, float, std::string>;

/// What shape an object of a type must have in the map.
enum class Shape { kPoint, kRectangle, kEither };

struct PropertyDef {
  std::string name;
  PropertyType type = PropertyType::kString;
  PropertyValue defaultValue;
  /// For strings: the only values allowed (empty: any).
  std::vector<std::string> choices;
  /// For object references: the type the referenced object must have.
  std::string objectType;
  /// One line for the designer.
  std::string help;
};

struct ObjectTypeDef {
  std::string name;
  Shape shape = Shape::kPoint;
  /// How many a school needs: at least `minCount`, at most `maxCount` (-1: no limit).
  int minCount = 0;
  int maxCount = -1;
  /// The colour Tiled draws it in, "#rrggbb".
  std::string colour;
  std::string help;
  std::vector<PropertyDef> properties;

  const PropertyDef* FindProperty(std::string_view property) const;
};

/// [world units] one grid cell of a map, whatever its tile size in pixels.
inline constexpr float kUnitsPerCell = 2.0f;

/// Every object type, in the order the builder makes them.
const std::vector<ObjectTypeDef>& ObjectTypes();
const ObjectTypeDef* FindObjectType(std::string_view name);

/// The map's own custom properties (where its top-left corner lies in the world, the fog).
const std::vector<PropertyDef>& MapProperties();

/// The directions a door, an exit or a facing may name, with their world vectors.
inline constexpr const char* kDirections[] = {"north", "east", "south", "west"};

/// Names of the characters, as the wander locations' `characters` property lists them.
inline constexpr const char* kWanderers[] = {"Orbel", "Principal", "Playtime", "Bully", "Sweep"};

/// The Tiled 1.8 object-types file (JSON) for these types, with their properties and
/// defaults, so that a designer picks a type from a list with its properties filled in.
std::string ObjectTypesJson();

}  // namespace orbel::map
