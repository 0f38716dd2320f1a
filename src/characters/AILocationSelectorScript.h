#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace orbel {

/// A roaming character's wander-target marker: when asked, it moves its own object to one of
/// the school's wander locations, picked at random. The character then walks to the marker.
///
/// Picks round a uniform real to the nearest index with halves going to the even neighbour, so
/// the first and last entries of the range come up half as often as each entry between them.
class AILocationSelectorScript : public eng::Component, public eng::Inspectable {
 public:
  /// Entries the table is made with; the scene fills them.
  static constexpr int kDefaultLocationCount = 29;

  /// The wander locations. The hallway locations come first: at least size / 2 + 1 of them.
  std::vector<eng::Ref<eng::Transform>> newLocation =
      std::vector<eng::Ref<eng::Transform>>(kDefaultLocationCount);

  /// Moves the marker to any of the locations.
  void GetNewTarget();
  /// Moves the marker to one of the first size / 2 + 1 locations (the hallways).
  void GetNewTargetHallway();

  /// Index of the location chosen last.
  int idForTest() const { return id; }

  void Inspect(eng::FieldSink& sink) const override;

 private:
  /// Picks an index in [0, last] and moves the marker there.
  void PickUpTo(int last);

  int id = 0;
  bool warnedEmpty = false;  // an empty table is reported once, not at every pick
};

}  // namespace orbel
