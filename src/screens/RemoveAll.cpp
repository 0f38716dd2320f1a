/*
 * Walks the object and its children depth first and destroys every component that is neither a
 * RectTransform nor a collider. The walk can go on through the component lists because destruction
 * waits until the end of the frame.
 */
#include "screens/RemoveAll.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"

namespace orbel {

namespace {

void Strip(eng::Engine& engine, eng::GameObject& object) {
  for (const auto& component : object.components()) {
    if (dynamic_cast<eng::RectTransform*>(component.get()) != nullptr ||
        dynamic_cast<eng::Collider*>(component.get()) != nullptr)
      continue;
    engine.Destroy(*component);
  }
  for (eng::Transform* child : object.transform().children()) {
    // An inactive child is skipped with everything below it, so its components stay.
    if (child->gameObject().activeInHierarchy())
      Strip(engine, child->gameObject());
  }
}

}  // namespace

void RemoveAll::Remove() {
  Strip(engine(), gameObject());
}

const std::vector<EditorButton<RemoveAll>>& RemoveAll::EditorButtons() {
  static const std::vector<EditorButton<RemoveAll>> buttons{
      {{}, "Remove", &RemoveAll::Remove},
  };
  return buttons;
}

void RemoveAll::Inspect(eng::FieldSink& /*sink*/) const {}

}  // namespace orbel
