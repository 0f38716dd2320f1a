#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "scenes/MapErrors.h"
#include "scenes/SchoolMap.h"

namespace orbel::map {

/// Where an object lies in the map, in Tiled's pixels as the file gives them (x east, y south),
/// so that edges drawn on the same grid line compare exactly. A point has no extent.
struct PixelBox {
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;

  double CentreX() const { return (left + right) / 2.0; }
  double CentreY() const { return (top + bottom) / 2.0; }
};

/// A map as read, before the checks of the school as a whole.
struct MapDraft {
  SchoolMap map;
  /// One per object of `map.objects`; none when its shape could not be read, so that the
  /// checks of places skip it instead of reporting it again.
  std::vector<std::optional<PixelBox>> boxes;
  /// [pixels] the map's size.
  double pixelWidth = 0.0;
  double pixelHeight = 0.0;
};

/// Turns a Tiled map's JSON into a draft school: the map's frame and properties, then every
/// object of every object layer with its type, shape, place and properties. Each fault goes to
/// the errors and reading goes on, so that one pass reports them all.
class MapReader {
 public:
  /// A school has a few hundred objects; past this many, the checks of every object against
  /// every wall would take too long, and the map is refused.
  static constexpr std::size_t kMaxObjects = 10000;
  /// Group layers inside group layers, at most this deep.
  static constexpr int kMaxGroupDepth = 16;

  MapReader(const nlohmann::json& root, MapErrors& errors) : root_(root), errors_(errors) {}

  /// The draft, with the objects that could be read; none when the map's frame (orientation,
  /// size, tiles) is unusable or it holds too many objects.
  std::optional<MapDraft> Read();

 private:
  bool ReadFrame();
  void ReadMapProperties();
  void ReadLayers(const nlohmann::json& layers, const std::string& owner, int depth);
  void ReadLayer(const nlohmann::json& layer, int depth);
  void ReadTileLayer(const nlohmann::json& layer, const std::string& where);
  void ReadObjects(const nlohmann::json& layer, const std::string& name, const std::string& where);
  void ReadObject(const nlohmann::json& object, const std::string& layer, const std::string& where);
  std::optional<PixelBox> ReadShape(const nlohmann::json& object, const ObjectTypeDef& type,
                                    MapObject& out);
  void Place(const PixelBox& box, MapObject& out) const;
  void Keep(MapObject object, std::optional<PixelBox> box);
  void CheckReferences();

  const nlohmann::json& root_;
  MapErrors& errors_;
  MapDraft draft_;
  /// [pixels per world unit]
  double pixelsPerUnit_ = 1.0;
  std::size_t objectsSeen_ = 0;
  /// Object id to its index in draft_.map.objects.
  std::unordered_map<int, std::size_t> byId_;
};

}  // namespace orbel::map
