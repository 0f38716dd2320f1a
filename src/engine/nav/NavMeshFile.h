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

/// The file a baked navigation mesh is kept in, beside its map or in the player's cache, so
/// that a start loads it instead of baking. The header's numbers are little-endian; the tile is
/// in this machine's byte order, which the digest of the inputs names:
///
///     offset  size  what
///          0     8  "ORBELNAV"
///          8     4  format version (`kVersion`)
///         12     4  size of the tile [bytes]
///         16    32  digest of everything the bake was made from (`NavMeshBuilder::Digest`)
///         48    32  digest of the tile's bytes
///         80     -  the Detour tile as `dtCreateNavMeshData` made it
///
/// A file is never trusted: reading it checks every field and the tile itself
/// (`NavTileCheck`), and a file made from other inputs reads as stale.
class NavMeshFile {
 public:
  static constexpr char kMagic[8] = {'O', 'R', 'B', 'E', 'L', 'N', 'A', 'V'};
  static constexpr std::uint32_t kVersion = 1;
  static constexpr std::size_t kHeaderSize = 80;
  /// [bytes] The largest tile a file may hold; the school's is well under 1 MiB. Below the
  /// data folder's read limit, so a cached mesh can always be read back.
  static constexpr std::uint32_t kMaxTileBytes = 8 * 1024 * 1024;

  /// The file's bytes for `tile`, baked from inputs whose digest is `inputs`.
  static std::vector<std::uint8_t> Encode(const NavDigest::Value& inputs,
                                          std::span<const std::uint8_t> tile);

  struct Contents {
    enum class Status {
      kUsable,  ///< made from the same inputs; `tile` holds it
      kStale,   ///< a sound file made from other inputs
      kBroken,  ///< not a navigation mesh file, or damaged
    };
    Status status = Status::kBroken;
    std::string problem;                 ///< why it is stale or broken, for a log line
    std::span<const std::uint8_t> tile;  ///< into the bytes read
  };
  /// Reads `file` (the whole file) expecting a bake of inputs with digest `inputs`.
  static Contents Decode(std::span<const std::uint8_t> file, const NavDigest::Value& inputs);

  /// The whole file at `path` when it is a regular file of at most the largest size a mesh
  /// file can have; nothing when it is missing; `problem` says why otherwise.
  static std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path,
                                                           std::string& problem);
  /// Replaces the file at `path` whole (a temp file beside it, renamed over it); false with
  /// `problem` set when it cannot.
  static bool WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                        std::string& problem);
};

}  // namespace eng
