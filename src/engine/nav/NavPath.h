#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace eng {

/// A path over the navigation mesh as the straight-line corners an agent walks through.
struct NavPath {
  /// [units, world] from the start point to the end point; empty when no path was found.
  std::vector<glm::vec3> corners;
  /// The path reaches the requested end; false for a path that stops where the mesh does.
  bool complete = false;
};

}  // namespace eng
