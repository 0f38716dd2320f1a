#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace eng {

/// Checks that bytes read from outside are a Detour tile that the mesh and its queries can use
/// without reading past its end: Detour itself checks only the tile's magic and version, then
/// trusts every count and index in it. Accepted: one ground-only tile as `NavMeshBuilder`
/// bakes them (no off-mesh links, no links to other tiles), every count within the bytes,
/// every index in range, every coordinate a number not too far out, every polygon strictly
/// convex with a detail triangle on its outline and sharing its edges with its neighbours.
class NavTileCheck {
 public:
  /// Empty when `tile` is sound; otherwise what is wrong with it, for a log line.
  static std::string Problem(std::span<const std::uint8_t> tile);
};

}  // namespace eng
