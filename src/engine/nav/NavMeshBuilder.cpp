#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

namespace eng {

namespace {

// Largest grid we bake in one piece; past it the memory (about 40 bytes a cell) is not worth it.
constexpr long long kMaxGridCells = 36'000'000;

// What a stored bake's digest names besides its inputs. The revision counts changes to `Build`
// that change what it makes from the same inputs: raise it with any such change, so that every
// stored bake reads as stale and is made again. The Recast/Detour snapshot both builds use
// (Debian's package natively, its source on the web) is named here for the same reason: a new
// snapshot may rasterize or triangulate differently, so name the new one when it comes.
constexpr std::uint32_t kBakeRevision = 1;
constexpr std::string_view kRecastSnapshot = "recastnavigation 1.5.1+git20210215 e75adf8";

// Every field of the settings is in the digest; a new one must be added there too.
static_assert(sizeof(NavBakeSettings) == 84,
              "NavBakeSettings changed: add the new field to NavMeshBuilder::Digest, then fix "
              "this size");

// Collects Recast's error lines so the bake can say what went wrong.
class CollectingContext final : public rcContext {
 public:
  CollectingContext() : rcContext(true) { enableTimer(false); }
  std::string errors;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category != RC_LOG_ERROR)
      return;
    if (!errors.empty())
      errors += "; ";
    errors.append(msg, static_cast<size_t>(len));
  }
};

template <class T, void (*Free)(T*)>
struct RecastDeleter {
  void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr =
    std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield,
                                   RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr =
    std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

float Cross2(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Pushes each edge of a counter-clockwise convex polygon `by` outwards.
std::vector<glm::vec2> Inflate(const std::vector<glm::vec2>& poly, float by) {
  const size_t n = poly.size();
  std::vector<glm::vec2> out(n);
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2& prev = poly[(i + n - 1) % n];
    const glm::vec2& here = poly[i];
    const glm::vec2& next = poly[(i + 1) % n];
    const glm::vec2 e1 = glm::normalize(here - prev);
    const glm::vec2 e2 = glm::normalize(next - here);
    const glm::vec2 n1(e1.y, -e1.x);  // right of a counter-clockwise edge is outside
    const glm::vec2 n2(e2.y, -e2.x);
    const float miter = 1.0f + glm::dot(n1, n2);
    out[i] = here + (n1 + n2) * (by / std::max(miter, 0.1f));
  }
  return out;
}

}  // namespace

std::vector<glm::vec3> NavMeshBuilder::BoxCorners(const glm::mat4& localToWorld,
                                                  const glm::vec3& center, const glm::vec3& size) {
  const glm::vec3 half = size * 0.5f;
  std::vector<glm::vec3> corners;
  corners.reserve(8);
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 local =
        center + glm::vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                           (i & 4) ? half.z : -half.z);
    corners.push_back(glm::vec3(localToWorld * glm::vec4(local, 1.0f)));
  }
  return corners;
}

void NavMeshBuilder::AddBox(const glm::mat4& localToWorld, const glm::vec3& center,
                            const glm::vec3& size) {
  const std::vector<glm::vec3> corners = BoxCorners(localToWorld, center, size);
  glm::vec3 middle(0.0f);
  for (const glm::vec3& c : corners)
    middle += c;
  middle /= 8.0f;

  const int base = static_cast<int>(vertices_.size() / 3);
  for (const glm::vec3& c : corners) {
    vertices_.insert(vertices_.end(), {c.x, c.y, c.z});
  }
  // Corner index bits: 1 = +x, 2 = +y, 4 = +z. Each face as two triangles; the winding is fixed
  // below, so a mirrored (negative) scale still gives outward faces and a walkable top.
  static constexpr std::array<std::array<int, 4>, 6> kFaces = {{
      {0, 2, 6, 4},  // -x
      {1, 5, 7, 3},  // +x
      {0, 4, 5, 1},  // -y
      {2, 3, 7, 6},  // +y
      {0, 1, 3, 2},  // -z
      {4, 6, 7, 5},  // +z
  }};
  for (const auto& face : kFaces) {
    for (const auto& tri : {std::array<int, 3>{face[0], face[1], face[2]},
                            std::array<int, 3>{face[0], face[2], face[3]}}) {
      const glm::vec3& a = corners[tri[0]];
      const glm::vec3& b = corners[tri[1]];
      const glm::vec3& c = corners[tri[2]];
      // Recast takes (b - a) x (c - a) as the face normal; it must point out of the box.
      const glm::vec3 normal = glm::cross(b - a, c - a);
      const glm::vec3 outward = (a + b + c) / 3.0f - middle;
      if (glm::dot(normal, outward) >= 0.0f) {
        triangles_.insert(triangles_.end(), {base + tri[0], base + tri[1], base + tri[2]});
      } else {
        triangles_.insert(triangles_.end(), {base + tri[0], base + tri[2], base + tri[1]});
      }
    }
  }
}

void NavMeshBuilder::AddCarve(const glm::mat4& localToWorld, const glm::vec3& center,
                              const glm::vec3& size, unsigned char area) {
  const std::vector<glm::vec3> corners = BoxCorners(localToWorld, center, size);
  Carve carve;
  carve.area = area;
  carve.minY = corners[0].y;
  carve.maxY = corners[0].y;
  std::vector<glm::vec2> flat;
  for (const glm::vec3& c : corners) {
    flat.emplace_back(c.x, c.z);
    carve.minY = std::min(carve.minY, c.y);
    carve.maxY = std::max(carve.maxY, c.y);
  }
  carve.footprint = ConvexHull(std::move(flat));
  carves_.push_back(std::move(carve));
}

std::vector<glm::vec2> NavMeshBuilder::ConvexHull(std::vector<glm::vec2> points) {
  // Andrew's monotone chain.
  std::sort(points.begin(), points.end(), [](const glm::vec2& a, const glm::vec2& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3)
    return points;
  std::vector<glm::vec2> hull(points.size() * 2);
  size_t k = 0;
  for (const glm::vec2& p : points) {
    while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], p) <= 0.0f)
      --k;
    hull[k++] = p;
  }
  for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross2(hull[k - 2], hull[k - 1], points[i]) <= 0.0f)
      --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  return hull;
}

NavMeshBuilder::Result NavMeshBuilder::Build(const NavBakeSettings& s) const {
  Result result;
  auto fail = [&result](std::string what, const CollectingContext& ctx) {
    result.error = std::move(what);
    if (!ctx.errors.empty())
      result.error += " (" + ctx.errors + ")";
    return std::move(result);
  };
  CollectingContext ctx;

  if (triangles_.empty())
    return fail("there are no static boxes to bake", ctx);
  if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) ||
      s.agentRadius < 0.0f || s.agentMaxClimb < 0.0f || s.vertsPerPoly < 3 ||
      s.vertsPerPoly > DT_VERTS_PER_POLYGON) {
    return fail(
        "the bake settings are out of range (cell size and height and agent height must "
        "be > 0, radius and climb >= 0, 3 to 6 corners per polygon)",
        ctx);
  }

  // Configuration, in cells where Recast wants cells.
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = std::clamp(s.agentMaxSlope, 0.0f, 90.0f);
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  cfg.maxVertsPerPoly = s.vertsPerPoly;
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;

  const int vertexCount = static_cast<int>(vertices_.size() / 3);
  const int triangleCount = this->triangleCount();
  if (s.useBounds) {
    for (int i = 0; i < 3; ++i) {
      cfg.bmin[i] = s.boundsMin[i];
      cfg.bmax[i] = s.boundsMax[i];
    }
  } else {
    rcCalcBounds(vertices_.data(), vertexCount, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;  // room above the highest surface
  }
  if (!(cfg.bmax[0] > cfg.bmin[0]) || !(cfg.bmax[1] > cfg.bmin[1]) ||
      !(cfg.bmax[2] > cfg.bmin[2])) {
    return fail("the bake bounds are empty", ctx);
  }
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells) {
    return fail("the baked area is " + std::to_string(cfg.width) + "x" +
                    std::to_string(cfg.height) +
                    " cells, more than one bake handles; raise the "
                    "cell size or set bounds",
                ctx);
  }

  // 1. Rasterize the boxes; faces flat enough to stand on are walkable.
  HeightfieldPtr solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    return fail("the height field could not be made", ctx);
  }
  std::vector<unsigned char> triangleAreas(static_cast<size_t>(triangleCount), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, vertices_.data(), vertexCount,
                          triangles_.data(), triangleCount, triangleAreas.data());
  if (!rcRasterizeTriangles(&ctx, vertices_.data(), vertexCount, triangles_.data(),
                            triangleAreas.data(), triangleCount, *solid, cfg.walkableClimb)) {
    return fail("the boxes could not be rasterized", ctx);
  }

  // 2. Filter: steps, ledges and places too low to stand in.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  // 3. Compact, keep away from walls, carve the obstacle volumes.
  CompactPtr chf(rcAllocCompactHeightfield());
  if (!chf ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    return fail("the compact height field could not be made", ctx);
  }
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
    return fail("the walkable area could not be eroded", ctx);
  }
  for (const Carve& carve : carves_) {
    if (carve.footprint.size() < 3)
      continue;
    // Half a cell wider all round, so a panel thinner than a cell still covers cell centres.
    std::vector<float> verts;
    for (const glm::vec2& p : Inflate(carve.footprint, 0.5f * cfg.cs))
      verts.insert(verts.end(), {p.x, carve.minY, p.y});
    // From a climb below the box, so the floor it stands on is caught.
    rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(carve.footprint.size()),
                         carve.minY - s.agentMaxClimb - cfg.ch, carve.maxY, carve.area, *chf);
  }

  // 4. Regions.
  bool regionsBuilt = false;
  switch (s.partition) {
    case NavBakeSettings::Partition::kWatershed:
      regionsBuilt = rcBuildDistanceField(&ctx, *chf) &&
                     rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavBakeSettings::Partition::kMonotone:
      regionsBuilt = rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavBakeSettings::Partition::kLayers:
      regionsBuilt = rcBuildLayerRegions(&ctx, *chf, 0, cfg.minRegionArea);
      break;
  }
  if (!regionsBuilt)
    return fail("the regions could not be built", ctx);

  // 5. Contours, polygons, detail.
  ContoursPtr contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return fail("the contours could not be built", ctx);
  }
  if (contours->nconts == 0)
    return fail("no walkable floor was found in the static boxes", ctx);
  PolyMeshPtr pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
    return fail("the polygon mesh could not be built", ctx);
  }
  if (pmesh->npolys == 0)
    return fail("no walkable floor was found in the static boxes", ctx);
  DetailPtr dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                       cfg.detailSampleMaxError, *dmesh)) {
    return fail("the detail mesh could not be built", ctx);
  }
  chf.reset();
  contours.reset();

  // 6. Recast leaves the flags 0, which the query filters skip: every polygon is walkable.
  for (int i = 0; i < pmesh->npolys; ++i) {
    pmesh->flags[i] = pmesh->areas[i] == RC_NULL_AREA ? 0 : kFlagWalk;
  }

  // 7. Detour data and the mesh.
  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    return fail("the navigation data could not be made (" + std::to_string(pmesh->nverts) +
                    " vertices; a bake holds at most 65534)",
                ctx);
  }
  // The mesh writes its links into the data it is given, so the tile is kept as made first.
  result.tile.assign(data, data + dataSize);
  if (const char* error = InitMesh(data, dataSize, result.mesh)) {
    result.tile.clear();
    return fail(error, ctx);
  }
  result.polygonCount = pmesh->npolys;
  result.vertexCount = pmesh->nverts;
  return result;
}

NavMeshBuilder::Result NavMeshBuilder::FromTile(std::span<const std::uint8_t> tile) {
  Result result;
  if (tile.size() < sizeof(dtMeshHeader) || tile.size() > std::numeric_limits<int>::max()) {
    result.error = "the stored tile is shorter than its header or larger than a tile can be";
    return result;
  }
  // Detour frees what it owns with dtFree, so the tile goes into memory of its own.
  auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
  if (data == nullptr) {
    result.error = "out of memory for the navigation mesh";
    return result;
  }
  std::memcpy(data, tile.data(), tile.size());
  dtMeshHeader header;
  std::memcpy(&header, data, sizeof(header));
  if (const char* error = InitMesh(data, static_cast<int>(tile.size()), result.mesh)) {
    result.error = error;
    return result;
  }
  result.polygonCount = header.polyCount;
  result.vertexCount = header.vertCount;
  return result;
}

const char* NavMeshBuilder::InitMesh(unsigned char* data, int dataSize, dtNavMesh*& mesh) {
  mesh = dtAllocNavMesh();
  if (mesh == nullptr) {
    dtFree(data);
    return "out of memory for the navigation mesh";
  }
  if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    dtFreeNavMesh(mesh);
    mesh = nullptr;
    return "the navigation mesh could not be initialised";
  }
  return nullptr;
}

NavDigest::Value NavMeshBuilder::Digest(const NavBakeSettings& s) const {
  NavDigest digest;
  // The pipeline and the library: the revision, the snapshot, and the numbers of Detour's
  // format that a build could change (poly refs of 32 or 64 bits, corners per polygon, the
  // layout of the tile's parts), and the byte order the tile is stored in.
  digest.AddValue(kBakeRevision);
  digest.AddRaw(std::span<const char>(kRecastSnapshot));
  const std::uint32_t format[] = {
      static_cast<std::uint32_t>(DT_NAVMESH_MAGIC),
      static_cast<std::uint32_t>(DT_NAVMESH_VERSION),
      static_cast<std::uint32_t>(DT_VERTS_PER_POLYGON),
      static_cast<std::uint32_t>(RC_WALKABLE_AREA),
      sizeof(dtPolyRef),
      sizeof(dtMeshHeader),
      sizeof(dtPoly),
      sizeof(dtLink),
      sizeof(dtPolyDetail),
      sizeof(dtBVNode),
      sizeof(dtOffMeshConnection),
      std::endian::native == std::endian::little ? 1u : 2u,
      kAreaWalkable,
      kFlagWalk,
      kFlagClosed,
  };
  digest.AddRaw(std::span<const std::uint32_t>(format));

  // The settings, field by field (padding bytes are not part of a value).
  const float numbers[] = {s.cellSize,      s.cellHeight,           s.agentRadius,
                           s.agentHeight,   s.agentMaxClimb,        s.agentMaxSlope,
                           s.regionMinSize, s.regionMergeSize,      s.edgeMaxLength,
                           s.edgeMaxError,  s.detailSampleDistance, s.detailSampleMaxError,
                           s.boundsMin.x,   s.boundsMin.y,          s.boundsMin.z,
                           s.boundsMax.x,   s.boundsMax.y,          s.boundsMax.z};
  digest.AddRaw(std::span<const float>(numbers));
  const std::int32_t choices[] = {s.vertsPerPoly, static_cast<std::int32_t>(s.partition),
                                  s.useBounds ? 1 : 0};
  digest.AddRaw(std::span<const std::int32_t>(choices));

  // The triangles, then each carve volume; counts first, so that no two inputs run together.
  digest.AddValue(static_cast<std::uint64_t>(vertices_.size()));
  digest.AddRaw(std::span<const float>(vertices_));
  digest.AddValue(static_cast<std::uint64_t>(triangles_.size()));
  digest.AddRaw(std::span<const int>(triangles_));
  digest.AddValue(static_cast<std::uint64_t>(carves_.size()));
  for (const Carve& carve : carves_) {
    digest.AddValue(static_cast<std::uint64_t>(carve.footprint.size()));
    for (const glm::vec2& p : carve.footprint) {
      const float xz[] = {p.x, p.y};
      digest.AddRaw(std::span<const float>(xz));
    }
    const float heights[] = {carve.minY, carve.maxY};
    digest.AddRaw(std::span<const float>(heights));
    digest.AddValue(carve.area);
  }
  return digest.Finish();
}

}  // namespace eng
