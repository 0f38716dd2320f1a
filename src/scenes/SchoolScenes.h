#pragma once

#include <string>
#include <string_view>

namespace eng {
class Scene;
}  // namespace eng

namespace orbel {

/// The maps of the schools, in the assets folder.
inline constexpr const char* kSchoolMap = "maps/school.tmj";
inline constexpr const char* kSandboxMap = "maps/sandbox.tmj";

/// Builds a school scene from the map `mapFile` (relative to the assets folder), read afresh
/// at every load so that a map saved in Tiled plays at the next one. A map that cannot be read
/// or fails its checks builds no school: the fault is logged and shown on screen instead.
void BuildSchoolFromMap(eng::Scene& scene, const std::string& mapFile);

/// Reads and checks the map behind a school scene ("School" or "Sandbox") for a caller that
/// wants to know before loading it. Returns the fault (every line of it), or empty when the
/// map is good or the scene is no school.
std::string CheckSchoolMap(std::string_view sceneName, const std::string& assetsRoot);

}  // namespace orbel
