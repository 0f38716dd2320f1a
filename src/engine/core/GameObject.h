#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace eng {

class Engine;
class Scene;

/// A thing in a scene: a name, a tag, a layer, an active flag, a transform and the components
/// attached to it. Created through `Scene::CreateObject` (or `Engine::CreateObject`), removed
/// with `Engine::Destroy`, which takes effect at the end of the frame.
class GameObject final : public Object {
 public:
  static constexpr const char* kUntagged = "Untagged";

  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// [0, 31] physics layer, tested against ray-cast masks.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  Engine& engine() const;

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and all its parents.
  bool activeInHierarchy() const;
  /// Activating wakes and enables its components (and those of its active children);
  /// deactivating disables them and stops their timed sequences.
  void SetActive(bool active);

  /// True once `Destroy` was called on it or a parent; it disappears at the end of the frame.
  bool destroyQueued() const { return destroyQueued_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* match = dynamic_cast<T*>(c.get()))
        return match;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
      if (auto* match = dynamic_cast<T*>(c.get()))
        found.push_back(match);
    }
    return found;
  }

  /// First component of type T on this object or its children (depth first). Inactive children
  /// are skipped unless `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy())
      return nullptr;
    if (T* own = GetComponent<T>())
      return own;
    for (Transform* child : transform_.children()) {
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive))
        return found;
    }
    return nullptr;
  }

  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
      if (T* found = t->gameObject().GetComponent<T>())
        return found;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;

  void Attach(std::unique_ptr<Component> component);
  void OnHierarchyChanged(bool wasActiveInHierarchy);
  void RemoveDestroyedComponents();

  Scene* scene_;
  std::string name_;
  std::string tag_ = kUntagged;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyQueued_ = false;
  bool keepOnLoad_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
