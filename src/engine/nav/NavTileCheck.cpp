#include "engine/nav/NavTileCheck.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>

namespace eng {

namespace {

constexpr std::uint64_t Align4(std::uint64_t n) {
  return (n + 3) & ~std::uint64_t{3};
}

template <class T>
T ReadAt(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

// [units] No coordinate of a tile lies further from the origin: a school is a few hundred units
// across, and Detour squares distances in floats, which must stay finite for its nearest-point
// searches to find anything at all.
constexpr float kMaxCoordinate = 100'000.0f;

bool InRange(float v) {
  return std::isfinite(v) && std::abs(v) <= kMaxCoordinate;
}

bool InRange(std::span<const float> values) {
  for (const float v : values) {
    if (!InRange(v))
      return false;
  }
  return true;
}

bool FloatsInRange(std::span<const std::uint8_t> bytes, std::uint64_t offset, std::uint64_t count) {
  for (std::uint64_t i = 0; i < count; ++i) {
    if (!InRange(ReadAt<float>(bytes, offset + i * sizeof(float))))
      return false;
  }
  return true;
}

}  // namespace

std::string NavTileCheck::Problem(std::span<const std::uint8_t> tile) {
  if (tile.size() < sizeof(dtMeshHeader))
    return "the tile is shorter than its header";
  const auto h = ReadAt<dtMeshHeader>(tile, 0);
  if (h.magic != DT_NAVMESH_MAGIC)
    return "the tile does not start with Detour's mark";
  if (h.version != DT_NAVMESH_VERSION) {
    return "the tile is of Detour's format " + std::to_string(h.version) + ", not " +
           std::to_string(DT_NAVMESH_VERSION);
  }
  if (h.x != 0 || h.y != 0 || h.layer != 0)
    return "the tile is not the single tile of a mesh";
  if (h.polyCount < 1 || h.vertCount < 3 || h.maxLinkCount < 1 || h.detailVertCount < 0 ||
      h.detailTriCount < 0 || h.bvNodeCount < 0) {
    return "a count in the tile's header is out of range";
  }
  if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount || h.detailMeshCount != h.polyCount)
    return "the tile has off-mesh links or a detail mesh per polygon missing";
  const float headerFloats[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bmin[0],
                                h.bmin[1],        h.bmin[2],        h.bmax[0],       h.bmax[1],
                                h.bmax[2],        h.bvQuantFactor};
  if (!InRange(headerFloats) || !(h.bmax[0] > h.bmin[0]) || !(h.bmax[1] >= h.bmin[1]) ||
      !(h.bmax[2] > h.bmin[2]) || !(h.bvQuantFactor > 0.0f)) {
    return "the tile's bounds are not a box";
  }

  // The sections in Detour's order, each padded to 4 bytes; counts are ints, so in 64 bits
  // none of these overflow.
  const std::uint64_t vertsAt = Align4(sizeof(dtMeshHeader));
  const std::uint64_t polysAt = vertsAt + Align4(sizeof(float) * 3 * std::uint64_t(h.vertCount));
  const std::uint64_t linksAt = polysAt + Align4(sizeof(dtPoly) * std::uint64_t(h.polyCount));
  const std::uint64_t detailMeshesAt =
      linksAt + Align4(sizeof(dtLink) * std::uint64_t(h.maxLinkCount));
  const std::uint64_t detailVertsAt =
      detailMeshesAt + Align4(sizeof(dtPolyDetail) * std::uint64_t(h.detailMeshCount));
  const std::uint64_t detailTrisAt =
      detailVertsAt + Align4(sizeof(float) * 3 * std::uint64_t(h.detailVertCount));
  const std::uint64_t bvTreeAt = detailTrisAt + Align4(4 * std::uint64_t(h.detailTriCount));
  const std::uint64_t end = bvTreeAt + Align4(sizeof(dtBVNode) * std::uint64_t(h.bvNodeCount));
  if (end != tile.size()) {
    return "the tile's header counts " + std::to_string(end) + " bytes but the tile holds " +
           std::to_string(tile.size());
  }

  if (!FloatsInRange(tile, vertsAt, 3 * std::uint64_t(h.vertCount)) ||
      !FloatsInRange(tile, detailVertsAt, 3 * std::uint64_t(h.detailVertCount))) {
    return "a vertex of the tile is not a number or lies too far out";
  }

  // Polygons: corners and neighbours within the tile, and a detail mesh each whose triangles
  // name corners of the polygon or detail vertices of its own.
  for (int p = 0; p < h.polyCount; ++p) {
    const auto poly = ReadAt<dtPoly>(tile, polysAt + sizeof(dtPoly) * std::uint64_t(p));
    if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON ||
        poly.getType() != DT_POLYTYPE_GROUND) {
      return "polygon " + std::to_string(p) + " is not a ground polygon of 3 to " +
             std::to_string(DT_VERTS_PER_POLYGON) + " corners";
    }
    for (int v = 0; v < poly.vertCount; ++v) {
      const unsigned short nei = poly.neis[v];
      if (poly.verts[v] >= h.vertCount || (nei & DT_EXT_LINK) != 0 ||
          (nei != 0 && nei - 1 >= h.polyCount)) {
        return "polygon " + std::to_string(p) + " names a corner or neighbour outside the tile";
      }
    }
    const auto detail =
        ReadAt<dtPolyDetail>(tile, detailMeshesAt + sizeof(dtPolyDetail) * std::uint64_t(p));
    if (std::uint64_t(detail.vertBase) + detail.vertCount > std::uint64_t(h.detailVertCount) ||
        std::uint64_t(detail.triBase) + detail.triCount > std::uint64_t(h.detailTriCount)) {
      return "the detail mesh of polygon " + std::to_string(p) + " lies outside the tile";
    }
    // Detour's nearest point on a polygon walks its outline edges and takes one of them on
    // trust, so every polygon needs a detail triangle on its outline (a real bake has several).
    bool onOutline = false;
    for (unsigned t = 0; t < detail.triCount; ++t) {
      const std::uint64_t at = detailTrisAt + 4 * (std::uint64_t(detail.triBase) + t);
      for (int k = 0; k < 3; ++k) {
        if (tile[at + k] >= poly.vertCount + detail.vertCount) {
          return "a detail triangle of polygon " + std::to_string(p) +
                 " names a vertex it does not have";
        }
        onOutline =
            onOutline || (dtGetDetailTriEdgeFlags(tile[at + 3], k) & DT_DETAIL_EDGE_BOUNDARY);
      }
    }
    if (!onOutline)
      return "the detail mesh of polygon " + std::to_string(p) + " has no edge on its outline";
  }

  // Shape: every polygon strictly convex and wound as Recast winds them, and every neighbour
  // sharing the edge back. Detour's ray walk follows neighbours with no guard against going
  // round in a loop; over convex polygons that agree about their edges it only moves forward.
  auto cornerXZ = [&](unsigned short v, float& x, float& z) {
    x = ReadAt<float>(tile, vertsAt + 12 * std::uint64_t(v));
    z = ReadAt<float>(tile, vertsAt + 12 * std::uint64_t(v) + 8);
  };
  auto polyAt = [&](int p) {
    return ReadAt<dtPoly>(tile, polysAt + sizeof(dtPoly) * std::uint64_t(p));
  };
  for (int p = 0; p < h.polyCount; ++p) {
    const dtPoly poly = polyAt(p);
    const int n = poly.vertCount;
    for (int e = 0; e < n; ++e) {
      float ax, az, bx, bz;
      cornerXZ(poly.verts[e], ax, az);
      cornerXZ(poly.verts[(e + 1) % n], bx, bz);
      for (int k = 0; k < n; ++k) {
        if (k == e || k == (e + 1) % n)
          continue;
        float cx, cz;
        cornerXZ(poly.verts[k], cx, cz);
        if (!((bx - ax) * (cz - az) - (bz - az) * (cx - ax) < 0.0f))
          return "polygon " + std::to_string(p) + " is not convex";
      }
      const unsigned short nei = poly.neis[e];
      if (nei == 0)
        continue;
      const int other = nei - 1;
      const dtPoly next = other != p ? polyAt(other) : dtPoly{};
      bool sharesBack = false;
      for (int k = 0; k < next.vertCount && !sharesBack; ++k) {
        sharesBack = next.verts[k] == poly.verts[(e + 1) % n] &&
                     next.verts[(k + 1) % next.vertCount] == poly.verts[e] && next.neis[k] == p + 1;
      }
      if (!sharesBack) {
        return "polygons " + std::to_string(p) + " and " + std::to_string(other) +
               " do not share the edge between them";
      }
    }
  }

  // Bounding-volume tree: leaves name polygons; an inner node's escape jumps forward, at most
  // to the end.
  for (int n = 0; n < h.bvNodeCount; ++n) {
    const auto node = ReadAt<dtBVNode>(tile, bvTreeAt + sizeof(dtBVNode) * std::uint64_t(n));
    const bool leafInRange = node.i >= 0 && node.i < h.polyCount;
    const bool escapeInRange = node.i < 0 && node.i >= n - h.bvNodeCount;
    if (!leafInRange && !escapeInRange)
      return "node " + std::to_string(n) + " of the tile's search tree points outside it";
  }
  return {};
}

}  // namespace eng
