#pragma once

#include "scenes/MapErrors.h"
#include "scenes/MapReader.h"

namespace orbel::map {

/// The checks of a school as a whole, on a map whose objects have been read: how many of each
/// type, where they lie (in the map, out of walls, the detention places in the office), and the
/// rules the game's scripts rely on (one exit per gate, one prize, enough hallway wander
/// locations for every character).
class MapChecker {
 public:
  MapChecker(const MapDraft& draft, MapErrors& errors) : draft_(draft), errors_(errors) {}

  void Check();

 private:
  void CheckCounts();
  void CheckBounds();
  void CheckWalls();
  void CheckExits();
  void CheckPrize();
  void CheckDetention();
  void CheckDetentionPlace(const MapObject& office, std::string_view type, glm::vec2 fallback);
  void CheckWanderers();
  /// Where an object of the draft lies; none when its shape was unusable.
  const std::optional<PixelBox>& BoxOf(const MapObject& object) const;

  const MapDraft& draft_;
  MapErrors& errors_;
};

}  // namespace orbel::map
