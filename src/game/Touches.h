#pragma once

#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {
class Collider;
class GameObject;
}  // namespace eng

namespace orbel {

/// Which objects touch a trigger volume, counted by object rather than by collider: the player
/// carries a solid capsule (for walls) and a trigger one (for the exits), and both touching a
/// character at once are still one touch.
class Touches {
 public:
  /// A collider of `other`'s object began touching; true when it is that object's first.
  bool Begin(const eng::Collider& other);
  /// A collider of `other`'s object stopped touching; true when it was that object's last.
  bool End(const eng::Collider& other);
  /// Forgets every touch (the volume was switched off, so no leaves will come).
  void Clear() { counts_.clear(); }

 private:
  std::vector<std::pair<eng::Ref<eng::GameObject>, int>> counts_;
};

}  // namespace orbel
