#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/nav/NavDigest.h"

namespace eng {

class Storage;

/// Where the navigation mesh in use came from.
enum class NavMeshOrigin {
  kNone,    ///< there is no mesh
  kBaked,   ///< baked at load
  kStored,  ///< the bake made ahead of time and kept beside the map
  kCached,  ///< an earlier start's bake, from the player's data folder
};

/// Finds a bake made ahead of time for the inputs of a bake about to run, so that a start loads
/// it instead of baking. A map's bake is kept beside it in the game's assets (`school.nav` by
/// `school.tmj`, made by tools/bake-nav) and is only ever read. When that one is missing or was
/// made from other inputs (the map was edited since), the bake made at load goes into the
/// player's data folder instead, as `NavCache/<map>-<digest>.nav`, and the next start finds it
/// there; older cached bakes of the same map are removed then.
///
/// Every file is checked before use (`NavMeshFile`): a stale one is passed over with an info
/// line, a damaged one with a warning naming it.
class NavMeshStore {
 public:
  static constexpr const char* kCacheFolder = "NavCache";

  /// `storedFile`: the bake beside the map; its name without extension names the cache.
  NavMeshStore(Storage& storage, std::filesystem::path storedFile);

  struct Found {
    NavMeshOrigin origin = NavMeshOrigin::kNone;
    std::string where;               ///< the file, for log lines
    std::vector<std::uint8_t> file;  ///< the whole file
    std::size_t tileOffset = 0;      ///< where the Detour tile starts in `file`

    std::span<const std::uint8_t> tile() const {
      return std::span<const std::uint8_t>(file).subspan(tileOffset);
    }
  };
  /// A bake of inputs with digest `inputs`: the stored one, else the cached one.
  std::optional<Found> Find(const NavDigest::Value& inputs);
  /// Keeps a bake made at load in the cache. False (logged) when it cannot be written.
  bool Keep(const NavDigest::Value& inputs, std::span<const std::uint8_t> tile);

  /// The cache file's path in the data folder for these inputs.
  std::string CachePath(const NavDigest::Value& inputs) const;

 private:
  void DropOlderCaches(const std::string& keep);

  Storage& storage_;
  std::filesystem::path storedFile_;
  std::string name_;
};

}  // namespace eng
