#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavMeshStore.h"
#include "engine/nav/NavPath.h"

struct dtCrowdAgent;

namespace eng {

class Engine;
class NavMeshAgent;
class NavMeshBuilder;
class NavMeshObstacle;

/// Navigation: one mesh baked from the loaded scene's static boxes, a crowd of agents walking it
/// and obstacles that close parts of it.
///
/// Baking. `Bake` rasterizes every enabled, non-trigger `BoxCollider` without a rigid body on an
/// active object (rotation and scale included). Faces flat enough to stand on become floor;
/// the rest is wall. Left out: colliders under a `NavMeshModifier` with `ignoreFromBuild` (doors)
/// and colliders on an object with a `NavMeshObstacle` (the obstacle decides there) or a
/// `NavMeshAgent`. A scene
/// that wants a mesh without calling `Bake` adds a `NavMeshSurface`: the mesh is then baked
/// right after the scene is built, before any `Start`.
///
/// Stored bakes. A bake given a stored mesh file first gathers its inputs as above and takes
/// their digest (a few milliseconds): a stored or cached bake of exactly those inputs is loaded
/// instead of baking (see `NavMeshStore`), and a bake made at load is cached for the next start.
/// Later re-bakes (a moved obstacle) always bake.
///
/// Obstacles. Every `NavMeshObstacle` of the scene, active or not, is carved into polygons of
/// its own at bake time; while it is active and enabled those polygons are closed to agents (from
/// the moment it is switched), and agents re-plan. An obstacle made, moved or resized after the
/// bake triggers a re-bake at the next physics step (at most one a second), keeping every agent and
/// its destination.
///
/// Agents join the crowd as soon as both they and a mesh exist, and move in `FixedStep`, once
/// per 0.02 s physics step before the physics world steps (so their kinematic colliders follow).
/// A scene unload drops the mesh, the crowd and the obstacle records.
class NavSystem final : public EngineSystem {
 public:
  explicit NavSystem(Engine& engine);
  ~NavSystem() override;
  NavSystem(const NavSystem&) = delete;
  NavSystem& operator=(const NavSystem&) = delete;

  /// Bakes the mesh from the scene as it is now, replacing any earlier one; agents keep their
  /// places and destinations. On failure (an empty scene, say) logs why, leaves no mesh and
  /// returns false. With `storedMesh` (the bake kept beside the scene's map) a bake made from
  /// the same inputs is loaded from there or from the cache instead.
  bool Bake(const NavBakeSettings& settings = {}, const std::filesystem::path& storedMesh = {});
  /// Bakes the scene as it is now and writes the bake to `file`, for `Bake` to load later as
  /// its stored mesh; the mesh in use stays as it is. For the tool that bakes ahead of time.
  /// False (logged) when the bake or the write fails.
  bool WriteBake(const NavBakeSettings& settings, const std::filesystem::path& file);
  /// Drops the mesh; agents leave the crowd and join again after the next bake.
  void Clear();

  bool hasNavMesh() const;
  const NavBakeSettings& bakeSettings() const { return settings_; }
  int polygonCount() const { return polygonCount_; }
  /// Where the mesh in use came from.
  NavMeshOrigin meshOrigin() const { return origin_; }

  /// The nearest point of the mesh within `maxDistance` [units] of `point` on every axis, or
  /// nothing when there is none (or no mesh).
  std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance) const;
  /// The corners of the shortest open path between two points near the mesh. When `to` cannot
  /// be reached the path ends at the nearest reachable point and `complete` is false.
  NavPath CalculatePath(const glm::vec3& from, const glm::vec3& to) const;
  /// Walks the mesh surface in a straight line from `from` towards `to`: the point where the
  /// line first leaves the open mesh, or nothing when it reaches `to`.
  std::optional<glm::vec3> Raycast(const glm::vec3& from, const glm::vec3& to) const;

  /// Number of agents walking the mesh now.
  int activeAgentCount() const;

  // EngineSystem
  void FixedStep() override;
  void SceneUnloading(Scene& scene) override;
  void SceneBuilt(Scene& scene) override;

 private:
  friend class NavMeshAgent;
  friend class NavMeshObstacle;
  struct Detail;
  struct AgentEntry {
    Ref<NavMeshAgent> agent;
    int crowdIndex = -1;
  };
  struct CarvedObstacle {
    Ref<NavMeshObstacle> obstacle;
    std::vector<unsigned int> polys;  // dtPolyRef
    glm::vec3 boundsMin{0.0f};        // world box at bake time
    glm::vec3 boundsMax{0.0f};
    bool closed = false;
  };

  // Called by the components.
  void RegisterAgent(NavMeshAgent& agent);
  void UnregisterAgent(NavMeshAgent& agent);
  void ObstacleSwitched(NavMeshObstacle& obstacle);
  dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent) const;
  bool RequestMove(NavMeshAgent& agent);
  void ResetMove(NavMeshAgent& agent);
  bool WarpAgent(NavMeshAgent& agent, const glm::vec3& position);
  std::optional<glm::vec3> SnapToMesh(const glm::vec3& point, const glm::vec3& halfExtents) const;

  /// The static boxes and the obstacles (asleep ones too) of the scene as it is now.
  void GatherInputs(NavMeshBuilder& builder, std::vector<NavMeshObstacle*>& obstacles) const;

  // Steps of FixedStep.
  void RebakeIfDue();
  void ForgetDeadAgents();
  void UpdateObstacles();
  void PrepareAgent(AgentEntry& entry);
  void FinishAgent(AgentEntry& entry, float dt);

  bool JoinCrowd(AgentEntry& entry, const glm::vec3& position);
  void LeaveCrowd(AgentEntry& entry);
  void ApplyAgentParams(AgentEntry& entry, float maxSpeed);
  void WriteTransform(NavMeshAgent& agent, float dt);
  AgentEntry* FindEntry(const NavMeshAgent& agent);
  void CarveObstacles();
  static void WorldBoxOf(const NavMeshObstacle& obstacle, glm::vec3& min, glm::vec3& max);

  Engine& engine_;
  std::unique_ptr<Detail> detail_;
  NavBakeSettings settings_;
  int polygonCount_ = 0;
  NavMeshOrigin origin_ = NavMeshOrigin::kNone;
  std::vector<AgentEntry> agents_;
  std::vector<CarvedObstacle> obstacles_;
  bool rebakeWanted_ = false;
  double lastBakeTime_ = -1e9;  // fixed time of the last bake [seconds]
};

}  // namespace eng
