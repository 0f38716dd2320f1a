/*
 * Keeps a game object's active state and component list, and tells the engine when either changes.
 * Activity is computed by walking up the parents, so a change of flag or parent is judged by
 * comparing the result before and after.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

// Components go first; the transform's own destructor then unlinks parent and children
// without any callbacks, which matters while a whole scene is being torn down.
GameObject::~GameObject() {
  components_.clear();
}

Engine& GameObject::engine() const {
  return scene_->engine();
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    log::Warning("Layer {} of '{}' is outside 0..31; kept {}", layer, name_, layer_);
    return;
  }
  layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
    if (!t->gameObject().activeSelf_)
      return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active)
    return;
  // Under an inactive parent both readings are false, so flipping the flag is stored but the
  // engine hears nothing.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  const bool now = activeInHierarchy();
  if (was != now)
    engine().OnActivationChanged(*this, now);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  // The owner is set before the engine is called, and the reference is taken before the move
  // empties the pointer.
  component->owner_ = this;
  Component& c = *component;
  components_.push_back(std::move(component));
  engine().NoteSceneContentsChanged();
  engine().OnComponentAttached(c);
}

void GameObject::OnHierarchyChanged(bool wasActiveInHierarchy) {
  const bool now = activeInHierarchy();
  if (now != wasActiveInHierarchy)
    engine().OnActivationChanged(*this, now);
}

void GameObject::RemoveDestroyedComponents() {
  // Survivors keep their order. The contents version changes only if something was removed, so
  // cached component lists otherwise stay valid.
  const auto gone = std::remove_if(components_.begin(), components_.end(),
                                   [](const auto& c) { return c->destroyQueued_; });
  if (gone == components_.end())
    return;
  components_.erase(gone, components_.end());
  engine().NoteSceneContentsChanged();
}

}  // namespace eng
