#pragma once

namespace eng {
class Scene;
}  // namespace eng

namespace orbel {

namespace map {
struct SchoolMap;
}  // namespace map

/// Builds a school scene from a checked map: the services every school needs, then each object
/// of the map through its prefab in a fixed order (the order is the scene's, which names like
/// "Door (3)" count in), the HUD, the quiz and the on-screen controls, and last one wiring pass
/// that connects the things to each other.
void BuildSchool(eng::Scene& scene, const map::SchoolMap& map);

}  // namespace orbel
