#pragma once

#include <cstdint>
#include <string>

namespace eng {
class Engine;
}

namespace orbel {

/// A digest of the game as it stands: the scene, the frame count and game time, every object of
/// the loaded scene (name, active, position, rotation, in scene order), the school's counts,
/// items and modes, the player's stamina, and where the random stream stands. Two runs that
/// played the same have the same digest; any drift in one of them shows.
class StateHash {
 public:
  /// 16 hex digits.
  static std::string Of(eng::Engine& engine);
  /// What the digest is made of, one line per object and per count, floats in exact hex: two
  /// dumps side by side show where two runs parted.
  static std::string Dump(eng::Engine& engine);
};

}  // namespace orbel
