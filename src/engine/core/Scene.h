#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {

class Engine;

/// The objects of one loaded scene, in creation order (the order their callbacks run in).
class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  /// Position in the scene list, or -1 for a scene that is not in it.
  int buildIndex() const { return buildIndex_; }
  Engine& engine() const { return *engine_; }

  /// Makes a new, active root object. Its components wake as described on `Component`.
  GameObject& CreateObject(std::string name);

  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> RootObjects() const;

  /// First active object with this name, or null.
  GameObject* Find(std::string_view objectName) const;
  /// First active object with this tag, or null.
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;

  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (o->destroyQueued() || (!includeInactive && !o->activeInHierarchy()))
        continue;
      if (T* c = o->GetComponent<T>())
        return c;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> found;
    for (const auto& o : objects_) {
      if (o->destroyQueued() || (!includeInactive && !o->activeInHierarchy()))
        continue;
      for (T* c : o->GetComponents<T>())
        found.push_back(c);
    }
    return found;
  }

 private:
  friend class Engine;

  std::unique_ptr<GameObject> Release(GameObject& object);
  void Adopt(std::unique_ptr<GameObject> object);
  void RemoveDestroyed();

  Engine* engine_;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace eng
