/*
 * Turns the parsed JSON of a Tiled map into a draft of typed objects with world positions and
 * pixel boxes. Read takes the frame first, because its scale is needed to place objects, then the
 * map's properties, which hold the origin, and then walks the layers recursively. A fault in one
 * layer or object is reported and the walk goes on, but an unusable frame, no array of layers or
 * too many objects yields no draft. References between objects are checked after the walk, since
 * an object may refer to one that comes later.
 */
#include "scenes/MapReader.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "scenes/TiledValues.h"

namespace orbel::map {

namespace {

using nlohmann::json;

/// [world units] from a computed position; a map far out of range ends on the float's limit
/// (and outside the map) instead of converting out of range.
float ToWorld(double units) {
  constexpr double kLimit = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(units, -kLimit, kLimit));
}

/// Tiled 1.8 writes an object's type as "type"; 1.9 renamed it "class".
std::string TypeOf(const json& object) {
  // An empty or non-string value falls through to the next key, so an object with "type" "" and
  // "class" "Wall" is a Wall.
  for (const char* key : {"type", "class"}) {
    const json* value = Member(object, key);
    if (value != nullptr && value->is_string() && !value->get_ref<const std::string&>().empty())
      return value->get<std::string>();
  }
  return {};
}

/// Whether a tile layer's data places any tile. Tiled writes it as an array of tile ids or, in
/// the base64 format, as text; the id 0 (no tile) is all zero bits, the digit 'A'.
bool HasTiles(const json& data) {
  if (data.is_array()) {
    for (const json& tile : data) {
      if (!tile.is_number() || tile.get<double>() != 0.0)
        return true;
    }
    return false;
  }
  if (data.is_string()) {
    for (const char digit : data.get_ref<const std::string&>()) {
      // Padding and line breaks carry no tile either: "AAAAAA==" places nothing, while the 'Q' in
      // "AQAAAA==" makes it count.
      if (digit != 'A' && digit != '=' && digit != '\n' && digit != '\r' && digit != ' ')
        return true;
    }
    return false;
  }
  // Data of another kind counts as tiles, so the layer is reported rather than passed over.
  return true;
}

}  // namespace

std::optional<MapDraft> MapReader::Read() {
  if (!root_.is_object()) {
    errors_.Add("not a Tiled map: the JSON is " + KindOf(root_) + ", expected an object");
    return std::nullopt;
  }
  // The properties are read even when the frame is bad, so that their faults show up in the same
  // run.
  const bool framed = ReadFrame();
  ReadMapProperties();
  if (!framed)
    return std::nullopt;

  // The origin is the map's top-left corner, so the height is taken off z to get the minimum. With
  // origin (0, 0) and 16 pixels per unit, a map of 320 x 640 pixels spans (0, -40) to (20, 0).
  // This needs the scale that ReadFrame sets.
  const float originX = draft_.map.Float("originX");
  const float originZ = draft_.map.Float("originZ");
  draft_.map.worldMin = {originX, ToWorld(originZ - draft_.pixelHeight / pixelsPerUnit_)};
  draft_.map.worldMax = {ToWorld(originX + draft_.pixelWidth / pixelsPerUnit_), originZ};

  // Without its list of layers there is no school to check, only a missing one.
  const json* layers = Member(root_, "layers");
  if (layers == nullptr) {
    errors_.Add("has no \"layers\"");
    return std::nullopt;
  }
  if (!layers->is_array()) {
    errors_.Add("the map: \"layers\" is " + KindOf(*layers) + ", expected an array");
    return std::nullopt;
  }
  ReadLayers(*layers, "the map", 0);
  // A walk cut short gives no draft, because checks on part of the objects would call others
  // missing that were merely not read.
  if (objectsSeen_ > kMaxObjects)
    return std::nullopt;
  CheckReferences();
  // The draft is moved out, so a reader is good for one call of Read.
  return std::move(draft_);
}

// Returns whether the map can be placed in the world. A wrong orientation or an infinite map is
// noted without returning at once, so that faults in the sizes are found too.
bool MapReader::ReadFrame() {
  const Report report = [this](const std::string& message) { errors_.Add(message); };
  bool framed = true;

  const json* orientation = Member(root_, "orientation");
  if (orientation == nullptr || !orientation->is_string() ||
      orientation->get_ref<const std::string&>() != "orthogonal") {
    report("orientation " + (orientation != nullptr ? Show(*orientation) : "missing") +
           ", expected \"orthogonal\"");
    framed = false;
  }
  if (FlagField(root_, "infinite", report)) {
    report("the map is infinite: untick Infinite in the map's properties");
    framed = false;
  }

  // All four are read before any is tested, so one bad size does not hide another.
  const std::optional<int> width = SizeField(root_, "width", report);
  const std::optional<int> height = SizeField(root_, "height", report);
  const std::optional<int> tileWidth = SizeField(root_, "tilewidth", report);
  const std::optional<int> tileHeight = SizeField(root_, "tileheight", report);
  if (!width || !height || !tileWidth || !tileHeight)
    return false;
  // A single scale serves both axes, which holds only for square tiles.
  if (*tileWidth != *tileHeight) {
    report("tiles are " + std::to_string(*tileWidth) + " x " + std::to_string(*tileHeight) +
           " pixels, expected square ones");
    return false;
  }
  // Multiplying as doubles keeps the product of two large sizes from overflowing an int.
  draft_.pixelWidth = static_cast<double>(*width) * *tileWidth;
  draft_.pixelHeight = static_cast<double>(*height) * *tileHeight;
  // A tile covers kUnitsPerCell world units on each side; dividing as doubles keeps the fraction
  // when the tile size is not a multiple of it.
  pixelsPerUnit_ = *tileWidth / static_cast<double>(kUnitsPerCell);
  return framed;
}

void MapReader::ReadMapProperties() {
  ReadProperties(root_, MapProperties(), "a map", draft_.map.properties,
                 [this](const std::string& message) { errors_.Add("the map: " + message); });
}

void MapReader::ReadLayers(const json& layers, const std::string& owner, int depth) {
  // Read has already tested the top list, so this catches a group's "layers". There the fault
  // costs only the group, not the whole map.
  if (!layers.is_array()) {
    errors_.Add(owner + ": \"layers\" is " + KindOf(layers) + ", expected an array");
    return;
  }
  for (const json& layer : layers) {
    ReadLayer(layer, depth);
    // Each level of nesting makes this test after each layer, so passing the cap unwinds the whole
    // walk and is reported only once.
    if (objectsSeen_ > kMaxObjects)
      return;
  }
}

void MapReader::ReadLayer(const json& layer, int depth) {
  if (!layer.is_object()) {
    errors_.Add("a layer is " + KindOf(layer) + ", expected an object");
    return;
  }
  const json* nameField = Member(layer, "name");
  const std::string name =
      nameField != nullptr && nameField->is_string() ? nameField->get<std::string>() : "";
  const std::string where = "layer \"" + name + "\"";

  const json* typeField = Member(layer, "type");
  const std::string type =
      typeField != nullptr && typeField->is_string() ? typeField->get<std::string>() : "";
  if (type == "objectgroup") {
    ReadObjects(layer, name, where);
  } else if (type == "group") {
    // Layers of the map itself have depth 0. A group at the limit is dropped with all it holds,
    // which bounds the recursion on a deeply nested file.
    if (depth >= kMaxGroupDepth) {
      errors_.Add(where + ": groups nested more than " + std::to_string(kMaxGroupDepth) + " deep");
      return;
    }
    if (const json* children = Member(layer, "layers"))
      ReadLayers(*children, where, depth + 1);
  } else if (type == "tilelayer") {
    ReadTileLayer(layer, where);
  } else if (type != "imagelayer") {
    // Image layers are pictures for the designer; anything else is not a Tiled layer.
    errors_.Add(where + ": layer type " + (typeField != nullptr ? Show(*typeField) : "missing") +
                ", expected objectgroup, group, tilelayer or imagelayer");
  }
}

void MapReader::ReadTileLayer(const json& layer, const std::string& where) {
  const json* data = Member(layer, "data");
  if (data == nullptr)
    return;
  if (data->is_string()) {
    const json* compression = Member(layer, "compression");
    // A missing or empty "compression" means plain data. Compressed text has to be turned away
    // before HasTiles, which can tell an empty layer only from uncompressed digits.
    if (compression != nullptr &&
        !(compression->is_string() && compression->get_ref<const std::string&>().empty())) {
      errors_.Add(where + ": compressed tile data is not read: save tile layers as CSV");
      return;
    }
  }
  if (HasTiles(*data))
    errors_.Add(where +
                ": tile layers are not read: draw floors and walls as Floor and Wall rectangles");
}

void MapReader::ReadObjects(const json& layer, const std::string& name, const std::string& where) {
  const json* objects = Member(layer, "objects");
  if (objects == nullptr)
    return;
  if (!objects->is_array()) {
    errors_.Add(where + ": \"objects\" is " + KindOf(*objects) + ", expected an array");
    return;
  }
  for (const json& object : *objects) {
    // The count runs across all layers and takes in entries that turn out to be malformed, so it
    // limits the work done and not just the objects kept.
    if (++objectsSeen_ > kMaxObjects) {
      errors_.Add("more than " + std::to_string(kMaxObjects) +
                  " objects: a school needs far fewer");
      return;
    }
    ReadObject(object, name, where);
  }
}

void MapReader::ReadObject(const json& object, const std::string& layer, const std::string& where) {
  if (!object.is_object()) {
    errors_.Add(where + ": an entry of \"objects\" is " + KindOf(object) + ", expected an object");
    return;
  }
  MapObject out;
  out.layer = layer;
  const json* id = Member(object, "id");
  // The id comes first because reports and references identify an object by it; an entry without a
  // positive one is dropped.
  const std::optional<int> idValue = id != nullptr ? IntOf(*id) : std::nullopt;
  if (!idValue || *idValue <= 0) {
    errors_.Add(where + ": an object's id is " + (id != nullptr ? Show(*id) : "missing") +
                ", expected a positive whole number");
    return;
  }
  out.id = *idValue;
  const json* name = Member(object, "name");
  if (name != nullptr && name->is_string())
    out.name = name->get<std::string>();
  out.type = TypeOf(object);

  const Report report = [this, &out](const std::string& message) { errors_.Add(out, message); };
  if (name != nullptr && !name->is_string())
    report("\"name\" is " + KindOf(*name) + ", expected a string");
  // A template's object keeps its type, shape and properties in another file.
  if (Member(object, "template") != nullptr) {
    report("is made from a template, which is not read: detach it");
    return;
  }
  if (out.type.empty()) {
    report("has no type: give it one of the object types");
    return;
  }
  const ObjectTypeDef* type = FindObjectType(out.type);
  // Objects of unknown type are never kept, and CheckReferences relies on that when it
  // dereferences the result of FindObjectType untested.
  if (type == nullptr) {
    report("unknown type \"" + out.type + "\"");
    return;
  }

  // An object whose shape is unusable is still kept, without a box, so that the type counts and
  // references to it do not raise further faults.
  std::optional<PixelBox> box = ReadShape(object, *type, out);
  if (box)
    Place(*box, out);
  ReadProperties(object, type->properties, WithArticle(type->name), out.properties, report);
  // The move has to come last, as report refers to this object for its messages.
  Keep(std::move(out), box);
}

std::optional<PixelBox> MapReader::ReadShape(const json& object, const ObjectTypeDef& type,
                                             MapObject& out) {
  const Report report = [this, &out](const std::string& message) { errors_.Add(out, message); };
  static constexpr std::pair<const char*, const char*> kUnreadShapes[] = {
      {"ellipse", "an ellipse"}, {"polygon", "a polygon"}, {"polyline", "a polyline"},
      {"text", "a text object"}, {"gid", "a tile object"},
  };
  for (const auto& [key, what] : kUnreadShapes) {
    const json* marker = Member(object, key);
    // An explicit false is the same as no marker; any other value, such as the list of points of a
    // polygon, rules the shape out.
    if (marker != nullptr && !(marker->is_boolean() && !marker->get<bool>())) {
      report(std::string("is ") + what + ": draw a point or a rectangle");
      return std::nullopt;
    }
  }

  out.point = FlagField(object, "point", report);
  if (type.shape == Shape::kPoint && !out.point) {
    report("is a rectangle, expected a point");
    return std::nullopt;
  }
  if (type.shape == Shape::kRectangle && out.point) {
    report("is a point, expected a rectangle");
    return std::nullopt;
  }

  const std::optional<double> x = NumberField(object, "x", report);
  const std::optional<double> y = NumberField(object, "y", report);
  if (!x || !y)
    return std::nullopt;
  // A point is a box without extent, so its centre is the point itself and its size comes out as
  // 0.
  PixelBox box{*x, *y, *x, *y};
  if (out.point)
    return box;

  const std::optional<double> width = NumberField(object, "width", report);
  const std::optional<double> height = NumberField(object, "height", report);
  if (!width || !height)
    return std::nullopt;
  if (!(*width > 0.0 && *height > 0.0)) {
    report("is " + Show(*Member(object, "width")) + " x " + Show(*Member(object, "height")) +
           " pixels, expected a positive width and height");
    return std::nullopt;
  }
  // Tiled turns a rectangle about its top-left corner; the builder's boxes stay square to the
  // world.
  const json* rotation = Member(object, "rotation");
  // Only a missing rotation or a plain 0 passes; 360 is refused although it would look the same.
  if (rotation != nullptr && !(rotation->is_number() && rotation->get<double>() == 0.0)) {
    report("is rotated by " + Show(*rotation) + " degrees: rectangles must not be rotated");
    return std::nullopt;
  }
  box.right = *x + *width;
  box.bottom = *y + *height;
  return box;
}

// Needs the scale and the origin to have been read. The position is the box's centre: with origin
// (0, 0) and 16 pixels per unit, a box from (32, 64) to (64, 96) has its centre at (48, 80), which
// gives position (3, -5) and size (2, 2).
void MapReader::Place(const PixelBox& box, MapObject& out) const {
  const double originX = draft_.map.Float("originX");
  const double originZ = draft_.map.Float("originZ");
  // Tiled's y grows south, the world's z north.
  out.position = {ToWorld(originX + box.CentreX() / pixelsPerUnit_),
                  ToWorld(originZ - box.CentreY() / pixelsPerUnit_)};
  out.size = {ToWorld((box.right - box.left) / pixelsPerUnit_),
              ToWorld((box.bottom - box.top) / pixelsPerUnit_)};
}

// An object with a repeated id is reported but kept, while byId_ goes on pointing to the first
// one, so references resolve to that. The map stores indices because growing the vector would
// invalidate pointers; the index is taken before the push, when the size is still the new object's
// place.
void MapReader::Keep(MapObject object, std::optional<PixelBox> box) {
  if (const auto taken = byId_.find(object.id); taken != byId_.end())
    errors_.Add(object,
                "its id is already used by " + draft_.map.objects[taken->second].Describe());
  else
    byId_.emplace(object.id, draft_.map.objects.size());
  // Both arrays grow together, with or without a box, since the checks pair an object with its box
  // by index.
  draft_.map.objects.push_back(std::move(object));
  draft_.boxes.push_back(box);
}

void MapReader::CheckReferences() {
  for (const MapObject& object : draft_.map.objects) {
    for (const PropertyDef& def : FindObjectType(object.type)->properties) {
      if (def.type != PropertyType::kObject)
        continue;
      const int id = object.ObjectId(def.name);
      // An id of 0 means that the property refers to nothing; ReadObject accepts only positive
      // ids, so no object can have it.
      if (id == 0)
        continue;
      const std::string quoted = "property \"" + def.name + "\"";
      const auto target = byId_.find(id);
      if (target == byId_.end()) {
        errors_.Add(object, quoted + " refers to object " + std::to_string(id) +
                                ", which is not in the map");
        continue;
      }
      const MapObject& referred = draft_.map.objects[target->second];
      // The target was found by id alone, so its type still has to match the one the property asks
      // for.
      if (referred.type != def.objectType)
        errors_.Add(object, quoted + " refers to " + referred.Describe() + ", expected " +
                                WithArticle(def.objectType));
    }
  }
}

}  // namespace orbel::map
