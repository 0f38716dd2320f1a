/*
 * Owns the navigation mesh in use and moves the registered agents over it. Bake collects colliders
 * and obstacles, loads or builds a mesh, sets up a Detour query and crowd on it, and puts the
 * agents back. Each FixedStep then brings obstacles up to date, prepares the agents, runs the
 * crowd once and copies the results to the transforms. Switching an obstacle only changes flags on
 * polygons carved for it, while a moved or new one asks for another bake. Agents stay registered
 * while there is no mesh and join when one appears.
 */
#include "engine/nav/NavSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavTileCheck.h"
#include "engine/physics/Collider.h"

namespace eng {

namespace {

constexpr int kMaxAgents = 128;
// Size of the query's node pool, which bounds how far one path search can spread.
constexpr int kQueryNodes = 2048;
constexpr int kMaxPathPolys = 255;  // below the crowd's corridor size of 256
// Search boxes [units, half sizes]: an agent joins or warps to the mesh from its own spot; a
// destination (a marker, the player's eyes) may sit further off. Kept lower than a wall's height
// so a point in a hallway never lands on top of a thick wall.
constexpr float kPlaceHalfExtents[3] = {3.0f, 4.0f, 3.0f};
constexpr float kDestinationHalfExtents[3] = {5.0f, 4.0f, 5.0f};
constexpr float kArriveTolerance = 0.1f;  // [units] an agent this close to its end has arrived
constexpr float kMovedTolerance = 1e-3f;  // [units] transform moves smaller than this are ours
constexpr float kTurnMinSpeed = 0.1f;     // [units/s] slower agents keep their heading
constexpr float kObstacleMovedTolerance = 0.01f;  // [units]
// An obstacle in constant motion therefore causes at most about one bake a second.
constexpr double kMinRebakeInterval = 1.0;        // [seconds of game time]

float Length(const float* v) {
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}
glm::vec3 ToVec(const float* v) {
  return {v[0], v[1], v[2]};
}

// The speed limit is passed in because a push may exceed the agent's own speed. The ranges scale
// with the radius: 0.5 gives a query range of 6 and a path optimization range of 15.
dtCrowdAgentParams MakeParams(const NavMeshAgent& agent, float maxSpeed, bool pushed) {
  dtCrowdAgentParams params{};
  params.radius = std::max(agent.radius, 0.01f);
  params.height = std::max(agent.height, 0.01f);
  params.maxAcceleration = std::max(agent.acceleration, 0.0f);
  params.maxSpeed = maxSpeed;
  params.collisionQueryRange = params.radius * 12.0f;
  params.pathOptimizationRange = params.radius * 30.0f;
  params.separationWeight = 2.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_SEPARATION;
  // A push moves by exactly its velocity; avoidance would bend it.
  if (!pushed)
    params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  params.obstacleAvoidanceType = 0;
  // Filter 0 is the one Bake overwrites with Detail's filter, so the crowd and the direct queries
  // agree on what is closed.
  params.queryFilterType = 0;
  return params;
}

// The point is inside when it lies left of every edge. For the edge (0,0) to (1,0), the point
// (0.5,0.5) gives +0.5 and passes, while (0.5,-1) gives -1 and fails. The small negative limit
// lets points on an edge count as inside.
bool InsideConvex(const std::vector<glm::vec2>& poly, const glm::vec2& p) {
  if (poly.size() < 3)
    return false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const glm::vec2 e = poly[i] - poly[j];
    const glm::vec2 d = p - poly[j];
    if (e.x * d.y - e.y * d.x < -1e-4f)
      return false;  // hull is counter-clockwise
  }
  return true;
}

}  // namespace

// Holds the Detour objects behind one pointer; they are present together or not at all once Bake
// or Clear has returned.
struct NavSystem::Detail {
  struct MeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
  };
  struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
  };
  // Declared so that the crowd goes first, then the query, then the mesh they point into.
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  dtQueryFilter filter;

  // In Detour an excluded flag outweighs an included one, so a closed polygon can keep its walk
  // flag and still be refused.
  Detail() {
    filter.setIncludeFlags(NavMeshBuilder::kFlagWalk);
    filter.setExcludeFlags(NavMeshBuilder::kFlagClosed);
  }
};

NavSystem::NavSystem(Engine& engine) : engine_(engine), detail_(std::make_unique<Detail>()) {}

NavSystem::~NavSystem() = default;

// The crowd is created last and dropped first, so its presence means the mesh and the query exist
// too.
bool NavSystem::hasNavMesh() const {
  return detail_->crowd != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Baking

void NavSystem::GatherInputs(NavMeshBuilder& builder,
                             std::vector<NavMeshObstacle*>& obstacles) const {
  for (Scene* scene : {&engine_.activeScene(), &engine_.persistentScene()}) {
    for (const auto& object : scene->objects()) {
      if (object->destroyQueued() || !object->activeInHierarchy())
        continue;
      // Obstacles are carved instead; a character's own box is never floor or wall.
      if (object->GetComponent<NavMeshObstacle>() != nullptr ||
          object->GetComponent<NavMeshAgent>() != nullptr) {
        continue;
      }
      const NavMeshModifier* modifier = object->GetComponentInParent<NavMeshModifier>();
      if (modifier != nullptr && modifier->enabled() && modifier->ignoreFromBuild)
        continue;
      for (const BoxCollider* box : object->GetComponents<BoxCollider>()) {
        // Triggers do not block, and a box attached to a rigidbody can move, so neither belongs in
        // a fixed mesh.
        if (!box->enabled() || box->isTrigger() || box->attachedRigidbody() != nullptr)
          continue;
        builder.AddBox(object->transform().localToWorldMatrix(), box->center(), box->size());
      }
    }
  }
  // Unlike the boxes above, obstacles are not tested for being active or enabled. A disabled one
  // gets its carve too, so that switching it on later needs no bake.
  for (NavMeshObstacle* o : engine_.FindComponents<NavMeshObstacle>(true)) {
    if (o->gameObject().destroyQueued())
      continue;
    // Area ids are handed out in turn and wrap around: with 62 of them, the obstacle at index 62
    // shares the id of index 0.
    const auto area = static_cast<unsigned char>(
        NavMeshBuilder::kFirstCarveArea +
        obstacles.size() % (NavMeshBuilder::kLastCarveArea - NavMeshBuilder::kFirstCarveArea + 1));
    builder.AddCarve(o->transform().localToWorldMatrix(), o->center, o->size, area);
    // Kept in step with AddCarve: Bake takes obstacles[i] and builder.carves()[i] as the same
    // obstacle.
    obstacles.push_back(o);
  }
}

// Replaces the current mesh. The old one is dropped before the outcome is examined, so after a
// false return there is no mesh and the agents are out of the crowd, though still registered.
bool NavSystem::Bake(const NavBakeSettings& settings, const std::filesystem::path& storedMesh) {
  const auto started = std::chrono::steady_clock::now();

  NavMeshBuilder builder;
  std::vector<NavMeshObstacle*> obstacles;
  GatherInputs(builder, obstacles);

  // A bake of these very inputs made earlier, else a bake now (kept for the next start).
  NavMeshBuilder::Result built;
  NavMeshOrigin origin = NavMeshOrigin::kBaked;
  std::string loadedFrom;
  std::string keptIn;
  // Without a stored path neither the digest nor the store is used, and the mesh is built
  // directly.
  if (!storedMesh.empty()) {
    const NavDigest::Value inputs = builder.Digest(settings);
    NavMeshStore store(engine_.storage(), storedMesh);
    if (auto found = store.Find(inputs)) {
      // A file that passed the store's checks can still fail to become a mesh; built.mesh then
      // stays null and the build below takes over.
      built = NavMeshBuilder::FromTile(found->tile());
      if (built.mesh != nullptr) {
        origin = found->origin;
        loadedFrom = found->where;
      } else {
        log::Warning("Navigation: {} could not be loaded ({}); baking instead", found->where,
                     built.error);
      }
    }
    if (built.mesh == nullptr) {
      built = builder.Build(settings);
      // A failed Keep is not a failed bake: keptIn stays empty and the final log line leaves the
      // cache out.
      if (built.mesh != nullptr && store.Keep(inputs, built.tile))
        keptIn = store.CachePath(inputs);
    }
  } else {
    built = builder.Build(settings);
  }

  // Agents keep their places across the swap.
  std::vector<std::optional<glm::vec3>> places(agents_.size());
  // Read before Clear, which takes the agents out of the crowd. The result is matched by index, so
  // agents_ must not gain or lose entries until they rejoin below.
  for (size_t i = 0; i < agents_.size(); ++i) {
    if (const dtCrowdAgent* ag = agents_[i].agent ? CrowdAgent(*agents_[i].agent) : nullptr) {
      places[i] = ToVec(ag->npos);
    }
  }
  // The old crowd and query point into the old mesh and have to go before it is replaced.
  Clear();
  // Reset even when the bake failed, so a failing bake is not repeated every step.
  rebakeWanted_ = false;
  lastBakeTime_ = engine_.time().fixedTime();
  if (built.mesh == nullptr) {
    log::Error("Navigation mesh bake failed: {}", built.error);
    return false;
  }

  // From here detail_ owns the mesh and frees it, also when the setup below fails and calls Clear.
  detail_->mesh.reset(built.mesh);
  detail_->query.reset(dtAllocNavMeshQuery());
  detail_->crowd.reset(dtAllocCrowd());
  // The crowd derives its placement box and neighbour grid from the largest agent radius, which is
  // kept at 2 units or more here.
  if (!detail_->query || dtStatusFailed(detail_->query->init(detail_->mesh.get(), kQueryNodes)) ||
      !detail_->crowd ||
      !detail_->crowd->init(kMaxAgents, std::max(settings.agentRadius, 2.0f),
                            detail_->mesh.get())) {
    log::Error("Navigation mesh bake failed: the query or the crowd could not be set up");
    Clear();
    return false;
  }
  *detail_->crowd->getEditableFilter(0) = detail_->filter;
  // Remembered only after success; RebakeIfDue bakes again with these.
  settings_ = settings;
  polygonCount_ = built.polygonCount;
  origin_ = origin;

  // Carved polygons, then their state as the obstacles are now.
  const dtNavMesh& mesh = *detail_->mesh;
  // The whole mesh is read as a single tile, the one at index 0.
  const dtMeshTile* tile = mesh.getTile(0);
  obstacles_.resize(obstacles.size());
  for (size_t i = 0; i < obstacles.size(); ++i) {
    obstacles_[i].obstacle = obstacles[i];
    // These bounds are the reference UpdateObstacles measures movement against until the next
    // bake.
    WorldBoxOf(*obstacles[i], obstacles_[i].boundsMin, obstacles_[i].boundsMax);
  }
  if (tile != nullptr && tile->header != nullptr) {
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      const unsigned char area = poly.getArea();
      // Polygons outside the carve range belong to no obstacle and keep their flags.
      if (poly.getType() != DT_POLYTYPE_GROUND || area < NavMeshBuilder::kFirstCarveArea ||
          area > NavMeshBuilder::kLastCarveArea) {
        continue;
      }
      // The average of the corners, seen from above; in a convex polygon it always lies inside.
      glm::vec2 centroid(0.0f);
      for (int v = 0; v < poly.vertCount; ++v) {
        const float* xyz = &tile->verts[poly.verts[v] * 3];
        centroid += glm::vec2(xyz[0], xyz[2]);
      }
      centroid /= static_cast<float>(std::max<int>(poly.vertCount, 1));
      // Carves sharing an area id (past 62 obstacles) are told apart by where the polygon is.
      int owner = -1;
      float nearest = std::numeric_limits<float>::max();
      // The first footprint holding the centroid wins. If none does, the obstacle with the same
      // area id whose box middle is nearest gets the polygon, so it does not stay without an
      // owner.
      for (size_t i = 0; i < obstacles.size(); ++i) {
        const NavMeshBuilder::Carve& carve = builder.carves()[i];
        if (carve.area != area)
          continue;
        if (InsideConvex(carve.footprint, centroid)) {
          owner = static_cast<int>(i);
          break;
        }
        const glm::vec2 middle =
            0.5f * (glm::vec2(obstacles_[i].boundsMin.x, obstacles_[i].boundsMin.z) +
                    glm::vec2(obstacles_[i].boundsMax.x, obstacles_[i].boundsMax.z));
        const float d = glm::distance(middle, centroid);
        if (d < nearest) {
          nearest = d;
          owner = static_cast<int>(i);
        }
      }
      // In a Detour reference the polygon index takes the lowest bits, so it can be combined with
      // the tile's base.
      if (owner >= 0)
        obstacles_[static_cast<size_t>(owner)].polys.push_back(base | static_cast<dtPolyRef>(p));
    }
  }
  // Must come before the agents join, so that their first paths already respect closed obstacles.
  // Its re-planning step skips everyone here, because Clear has set each crowd index to -1.
  UpdateObstacles();

  // Everyone registered joins, where they were or where their object is.
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent* agent = agents_[i].agent.get();
    if (agent == nullptr)
      continue;
    // A saved place is already at mesh height, while an object sits baseOffset above it, so only
    // the fallback subtracts the offset.
    const glm::vec3 place = places[i].value_or(agent->transform().position() -
                                               glm::vec3(0.0f, agent->baseOffset, 0.0f));
    JoinCrowd(agents_[i], place);
  }

  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  if (!loadedFrom.empty()) {
    log::Info(
        "Navigation mesh baked {}, loaded from {}: {} polygons from {} triangles, {} "
        "obstacles, in {:.1f} ms",
        origin == NavMeshOrigin::kStored ? "ahead of time" : "at an earlier start", loadedFrom,
        polygonCount_, builder.triangleCount(), obstacles_.size(), ms);
  } else {
    log::Info("Navigation mesh baked: {} polygons from {} triangles, {} obstacles, in {:.1f} ms{}",
              polygonCount_, builder.triangleCount(), obstacles_.size(), ms,
              keptIn.empty() ? "" : "; kept in the data folder as " + keptIn);
  }
  return true;
}

// Bakes to a file without touching the mesh in use, the agents or the obstacles' state.
bool NavSystem::WriteBake(const NavBakeSettings& settings, const std::filesystem::path& file) {
  NavMeshBuilder builder;
  std::vector<NavMeshObstacle*> obstacles;
  GatherInputs(builder, obstacles);
  NavMeshBuilder::Result built = builder.Build(settings);
  if (built.mesh == nullptr) {
    log::Error("Navigation mesh bake failed: {}", built.error);
    return false;
  }
  // Only the tile's bytes are written out, so the mesh made along with them is released at once.
  dtFreeNavMesh(built.mesh);
  // A bake the game would refuse to load must not be stored as if it were good.
  std::string problem = NavTileCheck::Problem(built.tile);
  if (!problem.empty()) {
    log::Error("Navigation: the bake for {} fails the check its loading makes: {}", file.string(),
               problem);
    return false;
  }
  // The digest comes from the same builder and settings as the tile, which is what lets Find
  // recognise the file later.
  if (!NavMeshFile::WriteFile(file, NavMeshFile::Encode(builder.Digest(settings), built.tile),
                              problem)) {
    log::Error("Navigation: cannot write {}: {}", file.string(), problem);
    return false;
  }
  log::Info("Navigation: {} polygons from {} triangles, {} obstacles, written to {}",
            built.polygonCount, builder.triangleCount(), obstacles.size(), file.string());
  return true;
}

// The agents leave while the crowd still exists, then crowd, query and mesh go in order of
// dependence. Entries in agents_ and the agents' destinations survive, so a later bake can resume
// them. It may be called with no mesh.
void NavSystem::Clear() {
  origin_ = NavMeshOrigin::kNone;
  for (AgentEntry& entry : agents_)
    LeaveCrowd(entry);
  detail_->crowd.reset();
  detail_->query.reset();
  detail_->mesh.reset();
  obstacles_.clear();
  polygonCount_ = 0;
}

// Gives the axis-aligned box around the turned one, which can be larger: a 1 by 1 base turned by
// 45 degrees spans about 1.41 each way.
void NavSystem::WorldBoxOf(const NavMeshObstacle& obstacle, glm::vec3& min, glm::vec3& max) {
  const auto corners = NavMeshBuilder::BoxCorners(obstacle.transform().localToWorldMatrix(),
                                                  obstacle.center, obstacle.size);
  min = max = corners[0];
  for (const glm::vec3& c : corners) {
    min = glm::min(min, c);
    max = glm::max(max, c);
  }
}

// ---------------------------------------------------------------------------------------------
// Queries

std::optional<glm::vec3> NavSystem::SnapToMesh(const glm::vec3& point,
                                               const glm::vec3& halfExtents) const {
  if (!detail_->query)
    return std::nullopt;
  const float center[3] = {point.x, point.y, point.z};
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  dtPolyRef ref = 0;
  float nearest[3];
  // Detour reports success with a reference of 0 when the box holds no polygon, so both are
  // tested.
  if (dtStatusFailed(
          detail_->query->findNearestPoly(center, extents, &detail_->filter, &ref, nearest)) ||
      ref == 0) {
    return std::nullopt;
  }
  return ToVec(nearest);
}

std::optional<glm::vec3> NavSystem::SamplePosition(const glm::vec3& point,
                                                   float maxDistance) const {
  // Written as a negation so that NaN is refused along with negative distances.
  if (!(maxDistance >= 0.0f))
    return std::nullopt;
  auto nearest = SnapToMesh(point, glm::vec3(maxDistance));
  // The search covers a cube whose corners reach beyond the radius: with a distance of 1 they are
  // about 1.73 away. This test cuts it down to a sphere.
  if (!nearest || glm::distance(*nearest, point) > maxDistance)
    return std::nullopt;
  return nearest;
}

// Finds the chain of polygons between the two ends, then pulls it tight into corners. With no
// mesh, or when either end is too far from it, the path is empty and not complete.
NavPath NavSystem::CalculatePath(const glm::vec3& from, const glm::vec3& to) const {
  NavPath path;
  if (!detail_->query)
    return path;
  dtNavMeshQuery& query = *detail_->query;
  const float startIn[3] = {from.x, from.y, from.z};
  const float endIn[3] = {to.x, to.y, to.z};
  dtPolyRef startRef = 0;
  dtPolyRef endRef = 0;
  float start[3];
  float end[3];
  query.findNearestPoly(startIn, kPlaceHalfExtents, &detail_->filter, &startRef, start);
  query.findNearestPoly(endIn, kDestinationHalfExtents, &detail_->filter, &endRef, end);
  // The statuses above are not read; a failed search leaves its reference at 0 and ends here.
  if (startRef == 0 || endRef == 0)
    return path;

  dtPolyRef polys[kMaxPathPolys];
  int polyCount = 0;
  const dtStatus status = query.findPath(startRef, endRef, start, end, &detail_->filter, polys,
                                         &polyCount, kMaxPathPolys);
  if (dtStatusFailed(status) || polyCount == 0)
    return path;
  // A search that was cut short, by a closed door or by the buffer of 255 polygons, ends on a
  // polygon other than the requested one.
  path.complete = polys[polyCount - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
  // The end is pulled back to the nearest point of the last polygon reached, so the corners do not
  // aim beyond the chain.
  if (!path.complete)
    query.closestPointOnPoly(polys[polyCount - 1], end, end, nullptr);

  float corners[kMaxPathPolys * 3];
  unsigned char flags[kMaxPathPolys];
  dtPolyRef refs[kMaxPathPolys];
  int cornerCount = 0;
  query.findStraightPath(start, end, polys, polyCount, corners, flags, refs, &cornerCount,
                         kMaxPathPolys);
  for (int i = 0; i < cornerCount; ++i)
    path.corners.push_back(ToVec(&corners[i * 3]));
  return path;
}

// Returns where the straight line is first blocked, or nothing when it is clear; without a mesh
// the answer is also nothing.
std::optional<glm::vec3> NavSystem::Raycast(const glm::vec3& from, const glm::vec3& to) const {
  if (!detail_->query)
    return std::nullopt;
  const float startIn[3] = {from.x, from.y, from.z};
  dtPolyRef startRef = 0;
  float start[3];
  detail_->query->findNearestPoly(startIn, kPlaceHalfExtents, &detail_->filter, &startRef, start);
  if (startRef == 0)
    return from;  // not on the mesh: blocked where it stands
  const float end[3] = {to.x, to.y, to.z};
  float t = 0.0f;
  float normal[3];
  dtPolyRef visited[kMaxPathPolys];
  int visitedCount = 0;
  detail_->query->raycast(startRef, start, end, &detail_->filter, &t, normal, visited,
                          &visitedCount, kMaxPathPolys);
  if (t >= 1.0f)
    return std::nullopt;  // FLT_MAX: the line stays on the mesh
  const glm::vec3 s = ToVec(start);
  // `t` is the fraction of the way covered: from x = 0 to x = 10 with t = 0.4 the hit is at x = 4.
  // Its height comes from the line and not from the mesh surface.
  return s + (glm::vec3(to) - s) * t;
}

// Registered agents still waiting to join are not counted.
int NavSystem::activeAgentCount() const {
  return static_cast<int>(std::count_if(agents_.begin(), agents_.end(),
                                        [](const AgentEntry& e) { return e.crowdIndex >= 0; }));
}

// ---------------------------------------------------------------------------------------------
// Scene hooks

void NavSystem::SceneUnloading(Scene& /*scene*/) {
  // Whichever scene is unloading, the whole mesh goes. A pending re-bake is dropped too, as it was
  // meant for that mesh.
  Clear();
  rebakeWanted_ = false;
}

void NavSystem::SceneBuilt(Scene& scene) {
  // Only the surface that FindComponent returns is baked here; a scene without one gets no mesh
  // from this call.
  if (NavMeshSurface* surface = scene.FindComponent<NavMeshSurface>())
    surface->BuildNavMesh();
}

// ---------------------------------------------------------------------------------------------
// Agents and obstacles, as the components call in

NavSystem::AgentEntry* NavSystem::FindEntry(const NavMeshAgent& agent) {
  // Compares addresses, so an entry whose agent is gone matches nothing.
  for (AgentEntry& e : agents_) {
    if (e.agent.get() == &agent)
      return &e;
  }
  return nullptr;
}

// Safe to repeat: a second call finds the entry and changes nothing. Without a mesh the agent is
// only listed, and the next bake lets it join.
void NavSystem::RegisterAgent(NavMeshAgent& agent) {
  if (FindEntry(agent) != nullptr)
    return;
  agents_.push_back({Ref<NavMeshAgent>(agent), -1});
  agent.registered_ = true;
  // Far from any real position, so that PrepareAgent's test for having moved does not hold back a
  // first attempt.
  agent.lastJoinAttempt_ = glm::vec3(1e30f);
  if (hasNavMesh()) {
    JoinCrowd(agents_.back(),
              agent.transform().position() - glm::vec3(0.0f, agent.baseOffset, 0.0f));
  }
}

void NavSystem::UnregisterAgent(NavMeshAgent& agent) {
  for (auto it = agents_.begin(); it != agents_.end(); ++it) {
    if (it->agent.get() != &agent)
      continue;
    // Leaves the crowd before the entry is erased, since the entry holds the crowd index. The loop
    // stops after that because erasing invalidates the iterator.
    LeaveCrowd(*it);
    agents_.erase(it);
    break;
  }
  agent.registered_ = false;
}

// An obstacle known to the last bake needs only its polygons' flags changed. One that is not has
// no polygons of its own, so the mesh must be baked again if it is on.
void NavSystem::ObstacleSwitched(NavMeshObstacle& obstacle) {
  if (!hasNavMesh())
    return;  // the coming bake carves it
  for (const CarvedObstacle& c : obstacles_) {
    if (c.obstacle.get() == &obstacle) {
      UpdateObstacles();
      return;
    }
  }
  // An unknown obstacle that is switched off closes nothing, so no bake is needed.
  if (!obstacle.isActiveAndEnabled())
    return;
  // Logged only for the first request; further ones before the bake join it.
  if (!rebakeWanted_) {
    log::Info("Navigation: obstacle '{}' is new since the bake; the mesh is baked again",
              obstacle.gameObject().name());
  }
  rebakeWanted_ = true;
}

// Returns null unless the agent is in the crowd now, so callers use it as their test for that.
dtCrowdAgent* NavSystem::CrowdAgent(const NavMeshAgent& agent) const {
  if (!detail_->crowd || agent.crowdIndex_ < 0)
    return nullptr;
  dtCrowdAgent* ag = detail_->crowd->getEditableAgent(agent.crowdIndex_);
  return ag != nullptr && ag->active ? ag : nullptr;
}

// `position` is at mesh height, without baseOffset, and the entry's agent must be alive. On
// failure the object's position is remembered, and PrepareAgent waits until it has moved before
// trying again.
bool NavSystem::JoinCrowd(AgentEntry& entry, const glm::vec3& position) {
  NavMeshAgent& agent = *entry.agent;
  const auto place = SnapToMesh(position, glm::make_vec3(kPlaceHalfExtents));
  if (!place) {
    agent.lastJoinAttempt_ = agent.transform().position();
    log::Warning(
        "Navigation agent '{}' is not near the navigation mesh at ({:.1f}, {:.1f}, {:.1f})",
        agent.gameObject().name(), position.x, position.y, position.z);
    return false;
  }
  const dtCrowdAgentParams params = MakeParams(agent, std::max(agent.speed, 0.0f), false);
  const float p[3] = {place->x, place->y, place->z};
  entry.crowdIndex = detail_->crowd->addAgent(p, &params);
  // The index is held in both the entry and the agent; LeaveCrowd resets the two together.
  agent.crowdIndex_ = entry.crowdIndex;
  if (entry.crowdIndex < 0) {
    log::Warning("Navigation agent '{}' cannot join: the crowd holds {} agents",
                 agent.gameObject().name(), kMaxAgents);
    agent.lastJoinAttempt_ = agent.transform().position();
    return false;
  }
  // A time step of 0 places the object without turning it. It also records the snapped position,
  // so the next step does not take the snap for a move made by other code.
  WriteTransform(agent, 0.0f);
  agent.arrived_ = false;
  // Resumes the walk that a re-bake or a warp interrupted.
  if (agent.hasDestination_ && !agent.stopped_)
    RequestMove(agent);
  return true;
}

// Also handles an entry that is not in the crowd or whose agent is gone. The destination is kept,
// but a pending push is dropped; WarpAgent saves and restores it for that reason.
void NavSystem::LeaveCrowd(AgentEntry& entry) {
  if (entry.crowdIndex >= 0 && detail_->crowd)
    detail_->crowd->removeAgent(entry.crowdIndex);
  entry.crowdIndex = -1;
  if (NavMeshAgent* agent = entry.agent.get()) {
    agent->crowdIndex_ = -1;
    agent->push_.reset();
    agent->pushedLastStep_ = false;
  }
}

// Reads push_ to decide on avoidance, so it has to run before PrepareAgent clears the push.
void NavSystem::ApplyAgentParams(AgentEntry& entry, float maxSpeed) {
  const NavMeshAgent& agent = *entry.agent;
  const dtCrowdAgentParams params = MakeParams(agent, maxSpeed, agent.push_.has_value());
  detail_->crowd->updateAgentParameters(entry.crowdIndex, &params);
}

// Plans from the agent's place in the crowd to requested_. False means the agent is not in the
// crowd, no mesh is near the target, or the crowd refused the request.
bool NavSystem::RequestMove(NavMeshAgent& agent) {
  dtCrowdAgent* ag = CrowdAgent(agent);
  if (ag == nullptr)
    return false;
  // Starts from the point originally asked for and not the snapped destination_, so a changed mesh
  // can offer a closer one.
  const float target[3] = {agent.requested_.x, agent.requested_.y, agent.requested_.z};
  dtPolyRef targetRef = 0;
  float nearest[3];
  detail_->query->findNearestPoly(target, kDestinationHalfExtents, &detail_->filter, &targetRef,
                                  nearest);
  if (targetRef == 0) {
    // With no mesh near the new target the old walk is ended too, and the agent does not carry on
    // to its former goal.
    detail_->crowd->resetMoveTarget(agent.crowdIndex_);
    return false;
  }
  agent.destination_ = ToVec(nearest);
  agent.arrived_ = false;
  agent.arrivedPartial_ = false;

  // The whole path now, as a chaser that re-aims every step needs: the crowd's own search runs
  // a little each step and would start over at every new request.
  const dtPolyRef startRef = ag->corridor.getFirstPoly();
  dtPolyRef path[kMaxPathPolys];
  int count = 0;
  const dtStatus status = detail_->query->findPath(startRef, targetRef, ag->npos, nearest,
                                                   &detail_->filter, path, &count, kMaxPathPolys);
  // When the direct search fails or needs more than 255 polygons, the crowd's own gradual search
  // takes over.
  if (startRef == 0 || dtStatusFailed(status) || count == 0 ||
      dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
    return detail_->crowd->requestMoveTarget(agent.crowdIndex_, targetRef, nearest);  // long way
  }
  const bool partial = path[count - 1] != targetRef;
  float end[3] = {nearest[0], nearest[1], nearest[2]};
  // A partial path ends at the point of its last polygon nearest the target, such as in front of a
  // closed door.
  if (partial)
    detail_->query->closestPointOnPoly(path[count - 1], nearest, end, nullptr);
  ag->corridor.setCorridor(end, path, count);
  // The nearby walls held here belong to the old corridor; resetting makes the crowd collect them
  // again.
  ag->boundary.reset();
  // FinishAgent copies this into arrivedPartial_, which tells UpdateObstacles whom to send on when
  // a way opens.
  ag->partial = partial;
  ag->targetRef = targetRef;  // the crowd re-plans towards the real target when it can
  dtVcopy(ag->targetPos, nearest);
  // Together with the fields below this marks the request as finished, with no search queued, so
  // the crowd follows the corridor just set.
  ag->targetPathqRef = DT_PATHQ_INVALID;
  ag->targetReplan = false;
  ag->targetReplanTime = 0.0f;
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  return true;
}

void NavSystem::ResetMove(NavMeshAgent& agent) {
  if (CrowdAgent(agent) != nullptr)
    detail_->crowd->resetMoveTarget(agent.crowdIndex_);
}

bool NavSystem::WarpAgent(NavMeshAgent& agent, const glm::vec3& position) {
  AgentEntry* entry = FindEntry(agent);
  if (entry == nullptr || !hasNavMesh())
    return false;
  // The new place is looked up before the agent leaves, so a failed warp leaves it walking where
  // it was.
  const auto place = SnapToMesh(position, glm::make_vec3(kPlaceHalfExtents));
  if (!place)
    return false;
  // An instant move: the crowd takes the agent out and puts it back, at rest and with a fresh
  // corridor. A push asked for this step still applies.
  const auto push = agent.push_;
  const bool pushed = agent.pushedLastStep_;
  LeaveCrowd(*entry);
  agent.push_ = push;
  agent.pushedLastStep_ = pushed;
  return JoinCrowd(*entry, *place);
}

// ---------------------------------------------------------------------------------------------
// The step

void NavSystem::FixedStep() {
  // Done first, and even without a mesh, so that dead entries do not pile up.
  ForgetDeadAgents();
  if (!hasNavMesh())
    return;
  RebakeIfDue();
  // Tested again because a failed re-bake leaves no mesh.
  if (!hasNavMesh())
    return;
  // Comes before the agents are prepared, so paths requested in this step see the doors as they
  // are now.
  UpdateObstacles();

  for (AgentEntry& entry : agents_) {
    if (entry.agent)
      PrepareAgent(entry);
  }
  const float dt = Time::kFixedDeltaTime;
  // One update moves the whole crowd, which is why every agent is prepared before it and finished
  // after it in separate loops.
  detail_->crowd->update(dt, nullptr);
  for (AgentEntry& entry : agents_) {
    if (entry.agent)
      FinishAgent(entry, dt);
  }
}

void NavSystem::ForgetDeadAgents() {
  std::erase_if(agents_, [this](AgentEntry& e) {
    if (e.agent)
      return false;
    // The agent can no longer take itself out of the crowd, so its slot is freed through the index
    // kept in the entry.
    if (e.crowdIndex >= 0 && detail_->crowd)
      detail_->crowd->removeAgent(e.crowdIndex);
    return true;
  });
}

void NavSystem::RebakeIfDue() {
  if (!rebakeWanted_)
    return;
  // The request stays pending: after a bake at 10.0 s, one made at 10.4 s runs in the first step
  // at 11.0 s or later.
  if (engine_.time().fixedTime() - lastBakeTime_ < kMinRebakeInterval)
    return;
  Bake(settings_);
}

// Compares each obstacle with its last known state. A switch is applied to the mesh at once, while
// movement only asks for a re-bake, since the carved polygons no longer fit the box.
void NavSystem::UpdateObstacles() {
  bool changed = false;
  for (CarvedObstacle& carved : obstacles_) {
    const NavMeshObstacle* obstacle = carved.obstacle.get();
    // A destroyed obstacle counts as open, which frees its doorway.
    const bool close = obstacle != nullptr && obstacle->isActiveAndEnabled();
    if (close) {
      glm::vec3 min;
      glm::vec3 max;
      WorldBoxOf(*obstacle, min, max);
      // Measured from the bounds at bake time and not from the last step, so slow drift adds up:
      // three moves of 0.004 make 0.012 and pass the limit of 0.01.
      const glm::vec3 moved =
          glm::max(glm::abs(min - carved.boundsMin), glm::abs(max - carved.boundsMax));
      if (std::max({moved.x, moved.y, moved.z}) > kObstacleMovedTolerance && !rebakeWanted_) {
        log::Info("Navigation: obstacle '{}' moved since the bake; the mesh is baked again",
                  obstacle->gameObject().name());
        rebakeWanted_ = true;
      }
    }
    if (close == carved.closed)
      continue;
    carved.closed = close;
    changed = true;
    // setPolyFlags replaces the whole set, so the walk flag has to be given again each time.
    const unsigned short flags =
        NavMeshBuilder::kFlagWalk | (close ? NavMeshBuilder::kFlagClosed : 0);
    for (const dtPolyRef ref : carved.polys)
      detail_->mesh->setPolyFlags(ref, flags);
  }
  if (!changed)
    return;
  // The open mesh changed: everyone on the way somewhere plans again.
  for (AgentEntry& entry : agents_) {
    NavMeshAgent* agent = entry.agent.get();
    if (agent == nullptr || entry.crowdIndex < 0 || !agent->hasDestination_ || agent->stopped_) {
      continue;
    }
    // An agent that truly arrived stays put. One that stopped short plans again, because the way
    // may have opened.
    if (agent->arrived_ && !agent->arrivedPartial_)
      continue;
    RequestMove(*agent);
  }
}

// Settles where the agent is before deciding how fast it goes: it may join, warp and re-plan
// first, and the velocity is set last because joining and warping start the agent afresh.
void NavSystem::PrepareAgent(AgentEntry& entry) {
  NavMeshAgent& agent = *entry.agent;
  const glm::vec3 offset(0.0f, agent.baseOffset, 0.0f);

  // 1. Not on the mesh yet: try again once the object has been moved.
  if (entry.crowdIndex < 0) {
    const glm::vec3 at = agent.transform().position();
    if (glm::distance(at, agent.lastJoinAttempt_) <= kMovedTolerance)
      return;
    if (!JoinCrowd(entry, at - offset))
      return;
  }

  // 2. Code moved the object since the last step: that is a warp.
  const glm::vec3 at = agent.transform().position();
  // writtenPosition_ is what WriteTransform last stored, so a difference beyond the tolerance
  // means that something else moved the object.
  if (glm::distance(at, agent.writtenPosition_) > kMovedTolerance) {
    // If the warp fails, the crowd still has the agent at its old place, and FinishAgent puts the
    // object back there.
    if (!WarpAgent(agent, at - offset))
      agent.writtenPosition_ = at;  // walks back instead
  }

  // 3. Back on the path after a push.
  if (agent.pushedLastStep_ && !agent.push_) {
    agent.pushedLastStep_ = false;
    // A push replaced the agent's move target with a velocity, so its path has to be requested
    // anew, or the velocity cleared if it has nowhere to go.
    if (agent.hasDestination_ && !agent.stopped_) {
      RequestMove(agent);
    } else {
      ResetMove(agent);
    }
  }

  // 4. Tuning, then this step's velocity: a push, standing still, or the speed limit.
  dtCrowdAgent* ag = CrowdAgent(agent);
  if (ag == nullptr)
    return;
  const float speed = std::max(agent.speed, 0.0f);
  if (agent.push_) {
    const glm::vec3 push = *agent.push_;
    // The limit is raised to the push when that is faster: with speed 3.5 and a push of length 6
    // the agent may move at 6.
    ApplyAgentParams(entry, std::max(speed, glm::length(push)));
    const float v[3] = {push.x, push.y, push.z};
    detail_->crowd->requestMoveVelocity(entry.crowdIndex, v);
    // Setting the current velocity as well skips the ramp that maxAcceleration would otherwise
    // impose.
    dtVcopy(ag->vel, v);
    // A push lasts one step; without a new one, the next call returns the agent to its path.
    agent.push_.reset();
    agent.pushedLastStep_ = true;
    return;
  }
  ApplyAgentParams(entry, speed);
  const float current = Length(ag->vel);
  // All three velocities are cleared so that the agent stops at once instead of slowing down.
  if (speed <= 0.0f) {
    dtVset(ag->vel, 0.0f, 0.0f, 0.0f);
    dtVset(ag->dvel, 0.0f, 0.0f, 0.0f);
    dtVset(ag->nvel, 0.0f, 0.0f, 0.0f);
  } else if (current > speed) {
    // After the limit drops, the velocity is scaled to it and keeps its direction: 4 with a limit
    // of 2 is halved.
    dtVscale(ag->vel, ag->vel, speed / current);
  }
}

void NavSystem::FinishAgent(AgentEntry& entry, float dt) {
  NavMeshAgent& agent = *entry.agent;
  dtCrowdAgent* ag = CrowdAgent(agent);
  if (ag == nullptr || ag->state == DT_CROWDAGENT_STATE_INVALID)
    return;

  // Arrival: at the end of the corridor (the destination, or as near as the mesh allows).
  if (agent.hasDestination_ && !agent.arrived_ && !agent.stopped_ &&
      ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
    bool atEnd = ag->ncorners == 0;
    // The crowd holds only the next few corners, so the distance left is known only when the last
    // of them is marked as the path's end.
    if (!atEnd && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
      float left = 0.0f;
      const float* from = ag->npos;
      for (int i = 0; i < ag->ncorners; ++i) {
        // Adds up the way along the corners: legs of 0.5 and 0.25 leave 0.75, which counts as
        // arrived with a stoppingDistance of 1.
        left += dtVdist(from, &ag->cornerVerts[i * 3]);
        from = &ag->cornerVerts[i * 3];
      }
      atEnd = left <= std::max(agent.stoppingDistance, kArriveTolerance);
    }
    if (atEnd) {
      agent.arrived_ = true;
      agent.arrivedPartial_ = ag->partial;
      // Ends the steering; arrived_ keeps this block from running again until a new move is
      // requested.
      detail_->crowd->resetMoveTarget(entry.crowdIndex);
    }
  }
  WriteTransform(agent, dt);
}

void NavSystem::WriteTransform(NavMeshAgent& agent, float dt) {
  const dtCrowdAgent* ag = CrowdAgent(agent);
  if (ag == nullptr)
    return;
  Transform& transform = agent.transform();
  transform.SetPosition(ToVec(ag->npos) + glm::vec3(0.0f, agent.baseOffset, 0.0f));
  // Read back from the transform, so the later comparison sees any rounding the transform itself
  // made.
  agent.writtenPosition_ = transform.position();

  // Face the walk direction, turning at most angularSpeed.
  const glm::vec2 flat(ag->vel[0], ag->vel[2]);
  // Slow movement gives no dependable direction, and a step of 0, as from JoinCrowd, allows no
  // turning.
  if (!agent.updateRotation || dt <= 0.0f || glm::length(flat) < kTurnMinSpeed)
    return;
  const glm::vec3 forward = transform.forward();
  // Yaw 0 faces +z and 90 faces +x, hence x before z; flat.y below holds the z velocity.
  const float currentYaw = glm::degrees(std::atan2(forward.x, forward.z));
  const float targetYaw = glm::degrees(std::atan2(flat.x, flat.y));
  // Picks the shorter way round: from 170 to -170 the difference of -340 becomes +20.
  float turn = std::remainder(targetYaw - currentYaw, 360.0f);
  // At 120 degrees per second and a step of 0.02 s the turn is held to 2.4 degrees.
  const float maxTurn = std::max(agent.angularSpeed, 0.0f) * dt;
  turn = std::clamp(turn, -maxTurn, maxTurn);
  // Built from yaw alone, so any tilt the object had is dropped.
  transform.SetRotation(
      glm::angleAxis(glm::radians(currentYaw + turn), glm::vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace eng
