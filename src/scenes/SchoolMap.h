#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "scenes/MapSchema.h"

// A school map as the builder reads it: every object of the Tiled map in world units, each
// with all the properties of its type (the ones the map sets, the defaults for the rest).
// Coordinates: Tiled's x grows east and its y south; the world's +X is east and +Z north, and
// the map's `originX` and `originZ` say where its top-left corner lies.
namespace orbel::map {

using Properties = std::map<std::string, PropertyValue, std::less<>>;

struct MapObject {
  int id = 0;
  /// Tiled's name of the object; may be empty.
  std::string name;
  std::string type;
  std::string layer;
  bool point = true;
  /// [world x, z] a point, or a rectangle's centre.
  glm::vec2 position{0.0f};
  /// [world units along x, z] a rectangle's size; 0 for a point.
  glm::vec2 size{0.0f};
  /// Every property of the object's type.
  Properties properties;

  // Reads a property of the type; asking for one the type does not have is a programming
  // error (asserted) and gives the type's zero.
  float Float(std::string_view property) const;
  int Int(std::string_view property) const;
  bool Bool(std::string_view property) const;
  const std::string& String(std::string_view property) const;
  /// An object reference: the id, 0 for none.
  int ObjectId(std::string_view property) const;

  /// The point, or the rectangle's centre, at height `y`.
  glm::vec3 At(float y) const { return {position.x, y, position.y}; }
  /// For messages: `object 12 "Notebook" (Notebook)`.
  std::string Describe() const;
  /// Whether the world point (x, z) lies inside this rectangle (on its edge counts).
  bool Contains(glm::vec2 point) const;
};

struct SchoolMap {
  /// The file it came from, as given to the loader.
  std::string file;
  /// [world x, z] the map's corners: south-west and north-east.
  glm::vec2 worldMin{0.0f};
  glm::vec2 worldMax{0.0f};
  /// The map's own properties (MapProperties()), set or default.
  Properties properties;
  /// In the order of the file: layers top to bottom as Tiled lists them, objects in each.
  std::vector<MapObject> objects;

  float Float(std::string_view property) const;
  std::vector<const MapObject*> OfType(std::string_view type) const;
  const MapObject* FindById(int id) const;
};

/// [world x, z] where detention puts the Principal and the player in a map without a
/// PrincipalDetention or PlayerDetention.
inline constexpr glm::vec2 kDefaultPrincipalDetention{0.0f, -4.0f};
inline constexpr glm::vec2 kDefaultPlayerDetention{0.0f, -2.0f};

/// What loading a map gave: the map, or every fault found, each a line naming the file, the
/// object (id and name) and what was expected.
struct MapResult {
  std::optional<SchoolMap> map;
  std::vector<std::string> errors;

  bool ok() const { return map.has_value(); }
  /// The errors, one a line.
  std::string Message() const;
};

/// Reads, parses and checks a map file: a regular file of at most 32 MiB, with at most 10000
/// objects.
MapResult LoadMap(const std::string& path);
/// Parses and checks a map's text; `file` names it in messages.
MapResult ParseMap(std::string_view text, const std::string& file);

/// The names a WanderLocation's `characters` lists: separated by commas, spaces around them
/// dropped. None for a blank list, which sends every character there.
std::vector<std::string> CharacterList(std::string_view characters);

/// The world vector (unit, level) of "north", "east", "south" or "west"; +Z for anything else.
glm::vec3 DirectionVector(std::string_view direction);
/// The world vector (unit, level) of a heading in degrees: 0 north (+Z), 90 east (+X).
glm::vec3 HeadingVector(float degrees);

}  // namespace orbel::map
