/*
 * Owns a scene's game objects in one vector, where new and adopted ones go to the end, and tells
 * the engine when its methods add or remove some. Lookups scan from the front, so the earliest
 * match wins. An object leaves alive through Release, ready for Adopt, or is freed by
 * RemoveDestroyed once queued.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // Children before parents, so no transform outlives the parent it points at.
  while (!objects_.empty())
    objects_.pop_back();
}

GameObject& Scene::CreateObject(std::string name) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  engine_->NoteSceneContentsChanged();
  GameObject& object = *objects_.back();
  // Comes after the push, so the object is already in the scene when the engine hears of it.
  engine_->OnActivationChanged(object, true);
  return object;
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& o : objects_) {
    // Inactive objects and those queued for destruction are included here, unlike in the searches
    // below.
    if (o->transform().parent() == nullptr)
      roots.push_back(o.get());
  }
  return roots;
}

GameObject* Scene::Find(std::string_view objectName) const {
  for (const auto& o : objects_) {
    if (!o->destroyQueued() && o->name() == objectName && o->activeInHierarchy())
      return o.get();
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (!o->destroyQueued() && o->tag() == tag && o->activeInHierarchy())
      return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (const auto& o : objects_) {
    if (!o->destroyQueued() && o->tag() == tag && o->activeInHierarchy())
      found.push_back(o.get());
  }
  return found;
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [&](const auto& o) { return o.get() == &object; });
  if (it == objects_.end())
    return nullptr;
  // Take ownership before the erase, which would otherwise destroy the object.
  auto owned = std::move(*it);
  objects_.erase(it);
  engine_->NoteSceneContentsChanged();
  return owned;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
  object->scene_ = this;
  objects_.push_back(std::move(object));
  engine_->NoteSceneContentsChanged();
}

void Scene::RemoveDestroyed() {
  // Free children first: a destroyed parent's children are destroyed with it.
  std::vector<std::unique_ptr<GameObject>> doomed;
  // Stable, so survivors keep their order: A, B, C, D with B and D queued becomes A, C, then B, D,
  // and D is freed before B.
  auto keep = std::stable_partition(objects_.begin(), objects_.end(),
                                    [](const auto& o) { return !o->destroyQueued(); });
  // The doomed leave the list before the first is freed, so no destructor runs while objects_
  // still holds them.
  std::move(keep, objects_.end(), std::back_inserter(doomed));
  objects_.erase(keep, objects_.end());
  if (!doomed.empty())
    engine_->NoteSceneContentsChanged();
  while (!doomed.empty())
    doomed.pop_back();
}

}  // namespace eng
