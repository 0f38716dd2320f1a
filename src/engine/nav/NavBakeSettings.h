#pragma once

#include <glm/glm.hpp>

namespace eng {

/// How a navigation mesh is baked from the scene's static boxes. The defaults suit the school:
/// characters about 1 unit in radius and 2 high, hallways 5-10 wide. Distances are world units
/// unless a field says cells.
struct NavBakeSettings {
  /// How the walkable area is split into regions before it becomes polygons.
  enum class Partition {
    kWatershed,  ///< best polygons, slowest on big open floors
    kMonotone,   ///< fastest; long thin polygons
    kLayers,     ///< in between
  };

  float cellSize = 0.3f;          ///< [units] voxel size across the floor. [Limit: > 0]
  float cellHeight = 0.2f;        ///< [units] voxel size upwards. [Limit: > 0]
  float agentRadius = 1.0f;       ///< [units] how far the mesh keeps away from walls. [Limit: >= 0]
  float agentHeight = 2.0f;       ///< [units] clearance needed under ceilings. [Limit: > 0]
  float agentMaxClimb = 0.9f;     ///< [units] step height an agent walks up. [Limit: >= 0]
  float agentMaxSlope = 45.0f;    ///< [degrees] steepest walkable slope. [Limit: 0..90]
  float regionMinSize = 8.0f;     ///< [cells, per side] smaller islands are dropped
  float regionMergeSize = 20.0f;  ///< [cells, per side] smaller regions merge into neighbours
  float edgeMaxLength = 12.0f;    ///< [units] longest polygon edge along a wall; 0 is no limit
  float edgeMaxError = 1.3f;      ///< [cells] how far an outline may stray from the voxels
  int vertsPerPoly = 6;           ///< [3..6] corners per polygon
  float detailSampleDistance = 6.0f;  ///< [cells] spacing of height samples; below 0.9 none
  float detailSampleMaxError = 1.0f;  ///< [cells] height error the detail mesh may keep
  Partition partition = Partition::kWatershed;

  /// Bake only inside [boundsMin, boundsMax] instead of the bounds of all baked boxes.
  bool useBounds = false;
  glm::vec3 boundsMin{0.0f};  ///< [units, world]
  glm::vec3 boundsMax{0.0f};  ///< [units, world]
};

}  // namespace eng
