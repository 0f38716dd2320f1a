/*
 * Sets the enabled state of each renderer on the object and, depth first, on its active children;
 * both buttons share this one walk. Earlier states are not remembered, so Enable also turns on
 * renderers that were off before Disable.
 */
#include "screens/RenderersEnables.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace orbel {

namespace {

void Switch(eng::GameObject& object, bool on) {
  for (eng::Renderer* renderer : object.GetComponents<eng::Renderer>())
    renderer->SetEnabled(on);
  for (eng::Transform* child : object.transform().children()) {
    // Inactive children keep their renderers' state, as does everything below them.
    if (child->gameObject().activeInHierarchy())
      Switch(child->gameObject(), on);
  }
}

}  // namespace

void RenderersEnables::Enable() {
  SetAll(true);
}

void RenderersEnables::Disable() {
  SetAll(false);
}

void RenderersEnables::SetAll(bool on) {
  Switch(gameObject(), on);
}

const std::vector<EditorButton<RenderersEnables>>& RenderersEnables::EditorButtons() {
  static const std::vector<EditorButton<RenderersEnables>> buttons{
      {{}, "Enable", &RenderersEnables::Enable},
      {{}, "Disable", &RenderersEnables::Disable},
  };
  return buttons;
}

void RenderersEnables::Inspect(eng::FieldSink& /*sink*/) const {}

}  // namespace orbel
