/*
 * Keeps the scene list and at most one pending load. LoadScene only checks and records a build
 * index; the load itself is left to the caller of TakePendingLoad. Entries are only appended, so
 * an index stays valid.
 */
#include "engine/core/SceneManager.h"

#include <utility>

#include "engine/core/Log.h"

namespace eng {

int SceneManager::Register(std::string name, SceneBuilder builder) {
  entries_.push_back({std::move(name), std::move(builder)});
  return static_cast<int>(entries_.size()) - 1;
}

int SceneManager::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    // With duplicate names the first registered wins; a later one can be reached only by index.
    if (entries_[i].name == name)
      return static_cast<int>(i);
  }
  return -1;
}

const std::string* SceneManager::NameOf(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= sceneCount())
    return nullptr;
  // Points into entries_, so it is good only until the next Register, which may move the entries.
  return &entries_[static_cast<size_t>(buildIndex)].name;
}

const SceneBuilder* SceneManager::BuilderOf(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= sceneCount())
    return nullptr;
  return &entries_[static_cast<size_t>(buildIndex)].builder;
}

bool SceneManager::LoadScene(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) {
    log::Error("Scene '{}' cannot be loaded: it is not in the scene list", name);
    return false;
  }
  // Replaces an earlier request; a refused name leaves that one standing.
  pending_ = index;
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    log::Error("Scene {} cannot be loaded: the scene list has {} scenes", buildIndex, sceneCount());
    return false;
  }
  pending_ = buildIndex;
  return true;
}

std::optional<int> SceneManager::TakePendingLoad() {
  auto p = pending_;
  pending_.reset();
  return p;
}

}  // namespace eng
