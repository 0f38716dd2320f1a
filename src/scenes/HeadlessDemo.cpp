#include "scenes/HeadlessDemo.h"

namespace orbel {

void RegisterHeadlessDemo(eng::SceneManager& scenes) {
  scenes.Register(kHeadlessDemoScene, [](eng::Scene&) {});
}

void PrintHeadlessDemoReport(eng::Engine&, std::ostream& out) { out << "demo pending\n"; }

}  // namespace orbel
