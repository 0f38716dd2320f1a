/*
 * Builds the table of object types and properties that a school map may use, finds entries in it
 * by name, and writes the object types out as JSON. Small makers pair each property's type with a
 * default of the same type, and MakeTypes assembles the results into one list. ObjectTypes builds
 * that list on its first call and keeps it; FindObjectType and ObjectTypesJson both go through it,
 * so they see the same entries. MapProperties keeps a separate table, which the JSON leaves out.
 */
#include "scenes/MapSchema.h"

#include <nlohmann/json.hpp>

namespace orbel::map {

namespace {

// The makers fill PropertyDef by position (name, type, default, choices, objectType, help), so
// reordering the struct's members means changing each of them. The parameter's type picks the
// variant's alternative: 5.0f is held as a float, in step with kFloat.
PropertyDef Float(std::string name, float value, std::string help) {
  return {std::move(name), PropertyType::kFloat, value, {}, {}, std::move(help)};
}
// Holds the default as an int, so the JSON shows 0 for it where a Float would show 0.0.
PropertyDef Int(std::string name, int value, std::string help) {
  return {std::move(name), PropertyType::kInt, value, {}, {}, std::move(help)};
}
PropertyDef Bool(std::string name, bool value, std::string help) {
  return {std::move(name), PropertyType::kBool, value, {}, {}, std::move(help)};
}
// Taking a std::string keeps a literal default out of the variant's bool alternative, which a bare
// char pointer can convert to under older library rules.
PropertyDef String(std::string name, std::string value, std::string help) {
  return {std::move(name), PropertyType::kString, std::move(value), {}, {}, std::move(help)};
}
// A string property limited to a list. The default has to be one of the choices, as it is in every
// call below. The JSON gets only the name, the type "string" and the default, so the list itself
// does not reach Tiled through that file.
PropertyDef Choice(std::string name, std::string value, std::vector<std::string> choices,
                   std::string help) {
  return {std::move(name), PropertyType::kString, std::move(value), std::move(choices), {},
          std::move(help)};
}
// The default id 0 means that no object is referenced. The type has to be spelled exactly as an
// entry of MakeTypes, as "Marker" is.
PropertyDef Object(std::string name, std::string type, std::string help) {
  return {std::move(name), PropertyType::kObject, 0, {}, std::move(type), std::move(help)};
}
// The list repeats kDirections from the header, and the two must stay the same.
PropertyDef Direction(std::string name, std::string value, std::string help) {
  return Choice(std::move(name), std::move(value), {"north", "east", "south", "west"},
                std::move(help));
}
// Any heading in degrees is allowed here, unlike Direction, which takes only the four named sides.
PropertyDef Facing(float value = 0.0f) {
  return Float("facing", value, "[degrees] the way its front faces: 0 north, 90 east");
}

// Makes the whole list afresh at each call; ObjectTypes calls it once and keeps the result. The
// entries' order matters, because the builder and the JSON both follow it.
std::vector<ObjectTypeDef> MakeTypes() {
  // Each kind needs its own material in SchoolAssets. A kind without one falls back to the first
  // in the list there, so an extra floor kind added only here would look like "hallway".
  const std::vector<std::string> floorKinds{"hallway",   "classroom", "faculty", "office",
                                            "cafeteria", "gym",       "storage", "outside"};
  const std::vector<std::string> wallKinds{"plaster", "brick", "tile", "wood", "fence"};
  // Pickup in Prefabs.cpp turns these names into picture numbers, such as "Key" into 3. A name it
  // does not know gets picture 0, so a new item has to be added in both places.
  const std::vector<std::string> items{"Quarter",        "BSODA", "EnergyFlavoredZestyBar",
                                       "YellowDoorLock", "Key",   "Tape"};
  // Sizes come from kPropShapes in Prefabs.cpp, matched by name; a kind absent from it takes the
  // desk's size and look.
  const std::vector<std::string> props{"desk",       "chair", "locker", "table",  "shelf",
                                       "chalkboard", "sign",  "window", "poster", "bench",
                                       "crate",      "plant", "bin"};
  // A member of the cast that stands at a point and must occur exactly once, since both limits are
  // 1. OrbelTutor is written out in full because it may be left out of a map (0 to 1).
  auto character = [](std::string name, std::string colour, std::string help,
                      std::vector<PropertyDef> properties) {
    return ObjectTypeDef{std::move(name), Shape::kPoint,        1, 1, std::move(colour),
                         std::move(help), std::move(properties)};
  };
  // Each entry gives name, shape, least count, greatest count, colour, help and properties. Equal
  // limits demand an exact number, as 7 and 7 do for Notebook, while 0 and -1 leave the type
  // optional and unlimited. A default can also act as a signal: Prop's height of 0 keeps the
  // kind's own, so a desk stays 0.8 units high.
  return {
      // Geometry.
      {"Floor",
       Shape::kRectangle,
       1,
       -1,
       "#8c7b5e",
       "Walkable floor, and the ceiling above it",
       {Choice("kind", "hallway", floorKinds, "what the floor is, for its look"),
        Bool("ceiling", true, "a ceiling over it (not outside)"),
        Float("ceilingHeight", 5.0f, "[units] the ceiling's height above the floor")}},
      {"Wall",
       Shape::kRectangle,
       0,
       -1,
       "#3d3328",
       "A solid wall; doorways are the gaps between walls",
       {Choice("kind", "plaster", wallKinds, "what the wall is, for its look"),
        Float("height", 5.0f, "[units]")}},

      // The player and the game's things.
      {"PlayerStart",
       Shape::kPoint,
       1,
       1,
       "#40c040",
       "Where the player stands at the start",
       {Facing(), Float("walkSpeed", 10.0f, "[units/s]"), Float("runSpeed", 16.0f, "[units/s]"),
        Float("slowSpeed", 4.0f, "[units/s] out of stamina"),
        Float("maxStamina", 100.0f, "keep 100: the stamina bar counts in per cent of it"),
        Float("staminaRate", 10.0f, "[per second] stamina spent running, regained walking")}},
      {"Notebook",
       Shape::kPoint,
       7,
       7,
       "#3050d0",
       "A notebook and its quiz",
       {Float("openingDistance", 10.0f, "[units] the player's reach"),
        Float("height", 1.6f, "[units] above the floor")}},
      {"Pickup",
       Shape::kPoint,
       0,
       -1,
       "#f0c020",
       "An item lying in the school",
       {Choice("item", "Quarter", items, "which item"),
        Bool("prize", false, "hidden until the first notebook is collected (a Quarter)"),
        Float("height", 1.6f, "[units] above the floor")}},
      {"BSODAMachine", Shape::kPoint, 0, -1, "#2040c0", "Sells a BSODA for a quarter", {Facing()}},
      {"ZestyMachine",
       Shape::kPoint,
       0,
       -1,
       "#e09020",
       "Sells a Zesty Bar for a quarter",
       {Facing()}},
      {"PayPhone", Shape::kPoint, 0, -1, "#505050", "Takes a quarter", {Facing()}},
      {"TapePlayer", Shape::kPoint, 0, -1, "#505050", "Plays the tape", {Facing()}},

      // Doors and exits.
      {"Door",
       Shape::kPoint,
       0,
       -1,
       "#a06030",
       "A classroom door, in a doorway of a wall",
       {Direction("into", "north", "the side the room lies on"),
        Float("width", 6.0f, "[units] the doorway's width"),
        Float("openingDistance", 10.0f, "[units] the player's reach")}},
      {"OfficeDoor",
       Shape::kPoint,
       1,
       1,
       "#c08030",
       "The office's door, which detention locks",
       {Direction("into", "north", "the side the office lies on"),
        Float("width", 6.0f, "[units] the doorway's width"),
        Float("openingDistance", 10.0f, "[units] the player's reach")}},
      {"SwingingDoor",
       Shape::kPoint,
       0,
       -1,
       "#c0a000",
       "Swinging doors across a hall",
       {Direction("inside", "east", "the side its inside face looks to"),
        Float("width", 10.0f, "[units] the hall's width")}},
      {"Exit",
       Shape::kPoint,
       4,
       4,
       "#20a040",
       "An exit: gate, near-exit and exit volumes, at the middle of its doorway",
       {Int("gate", 0, "0 to 3: which of the controller's gates"),
        Direction("outward", "north", "the way out"),
        Float("width", 6.0f, "[units] the doorway's width")}},

      // Volumes and places.
      {"FacultyRoom",
       Shape::kRectangle,
       0,
       -1,
       "#c04040",
       "Staff only: the player's guilt while inside",
       {Float("height", 4.0f, "[units]")}},
      {"Office",
       Shape::kRectangle,
       1,
       1,
       "#c06060",
       "The Principal's office (\"Office Trigger\")",
       {Float("height", 4.0f, "[units]")}},
      {"PrincipalDetention",
       Shape::kPoint,
       0,
       1,
       "#c06060",
       "Where detention puts the Principal (inside the office)",
       {}},
      {"PlayerDetention",
       Shape::kPoint,
       0,
       1,
       "#c06060",
       "Where detention puts the player (inside the office)",
       {}},
      {"WanderLocation",
       Shape::kPoint,
       1,
       -1,
       "#8080ff",
       "A place the characters wander to",
       {Bool("hallway", true, "in a hallway (the Bully and Sweep keep to these)"),
        String("characters", "",
               "who goes there, e.g. \"Orbel, Principal\" (empty: everyone): Orbel, Principal, "
               "Playtime, Bully, Sweep")}},
      {"Marker", Shape::kPoint, 0, -1, "#a0a0a0", "A named place other objects refer to", {}},
      {"CraftersTrigger",
       Shape::kRectangle,
       0,
       -1,
       "#806040",
       "Steers Crafters while the player is inside",
       {Object("go", "Marker", "where Crafters heads while the player is inside"),
        Object("flee", "Marker", "where it goes once the player leaves"),
        Float("height", 4.0f, "[units]")}},
      {"CraftersPlayerDrop", Shape::kPoint, 0, 1, "#806040", "Where Crafters drops the player", {}},
      {"CraftersTeacherDrop",
       Shape::kPoint,
       0,
       1,
       "#806040",
       "Where Crafters drops the teacher",
       {}},

      // The cast, each where it waits until spoop mode.
      character("Orbel", "#f0e0c0", "The teacher",
                {Float("baseTime", 3.0f, "[seconds] between steps at anger 0"),
                 Float("speed", 25.0f, "[units/s] while stepping"),
                 Float("angerRate", 1.0f, "anger per wrong answer, times the problem's number")}),
      {"OrbelTutor",
       Shape::kPoint,
       0,
       1,
       "#f0e0c0",
       "The friendly teacher of the tutorial",
       {Facing()}},
      character("Principal", "#4040a0", "The Principal", {Float("speed", 20.0f, "[units/s]")}),
      character("Playtime", "#f080b0", "Playtime", {}),
      character("Bully", "#c08030",
                "The Bully, where it waits before its first appearance: out of every walkable "
                "place",
                {}),
      character("Crafters", "#a07050", "Crafters", {Float("speed", 15.0f, "[units/s]")}),
      character("Sweep", "#30a050", "Gotta Sweep, at home", {Float("speed", 20.0f, "[units/s]")}),

      // Furniture and light.
      {"Prop",
       Shape::kEither,
       0,
       -1,
       "#b0a080",
       "Furniture; a rectangle gives its size on the floor",
       {Choice("kind", "desk", props, "what it is"), Facing(),
        String("text", "", "what a sign, poster or chalkboard says"),
        Bool("solid", true, "the player and the characters walk around it"),
        Float("height", 0.0f, "[units] 0: the kind's own")}},
      {"Light",
       Shape::kPoint,
       0,
       -1,
       "#ffffa0",
       "A ceiling light",
       {Float("intensity", 1.0f, "0 to 1"), Float("range", 12.0f, "[units]"),
        Bool("flicker", false, "flickers now and then")}},
  };
}

}  // namespace

// Compares names exactly, case included, one after another. The pointer leads into this
// definition's own vector, so it lasts only as long as the definition does; for a type taken from
// ObjectTypes that is until the program ends.
const PropertyDef* ObjectTypeDef::FindProperty(std::string_view property) const {
  for (const PropertyDef& def : properties) {
    if (def.name == property)
      return &def;
  }
  // An unknown name is an ordinary answer, so callers must test for null before they use the
  // result.
  return nullptr;
}

// The list is built on first use, so code that runs during static initialisation can call this
// too, and the language makes that first build happen once even with several threads. Pointers
// into the list stay valid because it is const and never grows.
const std::vector<ObjectTypeDef>& ObjectTypes() {
  static const std::vector<ObjectTypeDef> types = MakeTypes();
  return types;
}

// Case counts: "floor" does not find "Floor" and gives null. The search is linear, which suits a
// list of a few dozen types.
const ObjectTypeDef* FindObjectType(std::string_view name) {
  for (const ObjectTypeDef& type : ObjectTypes()) {
    if (type.name == name)
      return &type;
  }
  return nullptr;
}

// Built once and kept, like the object types. All the defaults are floats, and the fog's start of
// 10 lies below its end of 90.
const std::vector<PropertyDef>& MapProperties() {
  static const std::vector<PropertyDef> properties{
      Float("originX", 0.0f, "[units] world x of the map's left edge"),
      Float("originZ", 0.0f, "[units] world z of the map's top edge (north is up)"),
      Float("fogStart", 10.0f, "[units] fog begins this far from the eye"),
      Float("fogEnd", 90.0f, "[units] and hides everything from here on"),
  };
  return properties;
}

// Writes one entry per type, in list order. Shape, count limits, choices, referenced types and
// help texts are not written, so a map made with this file still has to be checked against the
// table.
std::string ObjectTypesJson() {
  // Indexed by PropertyType's numeric value, so the order must match the enum: kFloat is 2 and
  // gives "float". A new enumerator needs its name at the same position.
  static const char* const kTypeNames[] = {"string", "int", "float", "bool", "object"};
  // The ordered variant keeps keys as they were inserted, with "name" first; the plain json type
  // would sort them alphabetically.
  nlohmann::ordered_json types = nlohmann::ordered_json::array();
  for (const ObjectTypeDef& type : ObjectTypes()) {
    // Starting as an array makes a type without properties, such as Marker, write [] and not null.
    nlohmann::ordered_json properties = nlohmann::ordered_json::array();
    for (const PropertyDef& property : type.properties) {
      nlohmann::ordered_json entry;
      entry["name"] = property.name;
      entry["type"] = kTypeNames[static_cast<int>(property.type)];
      // The alternative held decides the JSON type: true stays a boolean, 5.0f becomes 5.0, and an
      // object reference becomes the number 0.
      std::visit([&entry](const auto& value) { entry["value"] = value; }, property.defaultValue);
      properties.push_back(std::move(entry));
    }
    nlohmann::ordered_json entry;
    entry["name"] = type.name;
    entry["color"] = type.colour;
    entry["properties"] = std::move(properties);
    types.push_back(std::move(entry));
  }
  // Indents by one tab per level and ends the text with a newline.
  return types.dump(1, '\t') + "\n";
}

}  // namespace orbel::map
