#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavDigest.h"

class dtNavMesh;

namespace eng {

/// The Recast pipeline, from world-space triangles to a Detour navigation mesh. It knows nothing
/// of scenes: `NavSystem` gathers the boxes and carve volumes and hands them over.
class NavMeshBuilder {
 public:
  /// Polygon area ids: every walkable polygon is `kAreaWalkable`; the polygons under a carve
  /// volume get the volume's own id in [kFirstCarveArea, kLastCarveArea] so each can be found.
  static constexpr unsigned char kAreaWalkable = 63;
  static constexpr unsigned char kFirstCarveArea = 1;
  static constexpr unsigned char kLastCarveArea = 62;
  /// Polygon flags: agents walk on `kFlagWalk` and never on `kFlagClosed` (a closed carve).
  static constexpr unsigned short kFlagWalk = 1;
  static constexpr unsigned short kFlagClosed = 2;

  /// A volume whose walkable cells become polygons of their own, closed and opened later.
  struct Carve {
    std::vector<glm::vec2> footprint;  ///< [units, world x/z] convex, any winding
    float minY = 0.0f;                 ///< [units, world]
    float maxY = 0.0f;                 ///< [units, world]
    unsigned char area = kFirstCarveArea;
  };

  struct Result {
    dtNavMesh* mesh = nullptr;  ///< owned by the caller (dtFreeNavMesh); null on failure
    int polygonCount = 0;
    int vertexCount = 0;
    /// The Detour tile as it was made, before the mesh changed it: what a stored bake keeps.
    /// Empty for a mesh made from a stored tile.
    std::vector<std::uint8_t> tile;
    std::string error;  ///< what failed, when `mesh` is null
  };

  /// Adds the 12 triangles of a box (`center`, full `size`, in the space of `localToWorld`),
  /// wound so that every face points out of the box.
  void AddBox(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size);
  /// Adds a carve volume covering the footprint of a box, as in `AddBox`.
  void AddCarve(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size,
                unsigned char area);

  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }
  const std::vector<Carve>& carves() const { return carves_; }

  /// Runs the pipeline. Never throws; a failure names its stage in `error`.
  Result Build(const NavBakeSettings& settings) const;

  /// A digest of everything `Build(settings)` bakes from: the triangles, the carve volumes,
  /// the settings, and the pipeline with the Recast/Detour build it runs on. Equal digests
  /// bake equal meshes, so a stored bake with this digest can stand in for a bake. Costs a
  /// few milliseconds for the school, next to a bake's hundreds.
  NavDigest::Value Digest(const NavBakeSettings& settings) const;

  /// A mesh from a stored Detour tile, which must have passed `NavTileCheck`.
  static Result FromTile(std::span<const std::uint8_t> tile);

  /// The 8 world corners of a box.
  static std::vector<glm::vec3> BoxCorners(const glm::mat4& localToWorld, const glm::vec3& center,
                                           const glm::vec3& size);
  /// Convex hull of points on the x/z plane (counter-clockwise, no repeated points).
  static std::vector<glm::vec2> ConvexHull(std::vector<glm::vec2> points);

 private:
  /// Makes `mesh` own `data` (from dtAlloc); on failure frees `data`, leaves `mesh` null and
  /// returns what failed.
  static const char* InitMesh(unsigned char* data, int dataSize, dtNavMesh*& mesh);

  std::vector<float> vertices_;  // x, y, z
  std::vector<int> triangles_;
  std::vector<Carve> carves_;
};

}  // namespace eng
