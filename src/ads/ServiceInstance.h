#pragma once

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace orbel {

/// The one-per-program services of the advertising layer (the mediation package and the two ad
/// network clients): each is reached through its `Instance()`, survives scene loads, and a second
/// copy removes itself when it wakes. `T` befriends this and keeps a `removed_` flag.
template <class T>
class ServiceInstance {
 public:
  /// The recorded service, else one found among the loaded objects (it may not be awake yet; it
  /// keeps the record when it wakes), else a new object named `name` with the service on it.
  static T& Get(eng::Ref<T>& recorded, const char* name) {
    if (T* service = recorded.get(); service != nullptr && !service->removed_)
      return *service;
    eng::Engine* engine = eng::Engine::Current();
    if (engine == nullptr) {
      // Game code only runs inside the frame loop; reaching here is a programming error.
      eng::log::Error("{}::Instance() called with no engine running", name);
      std::abort();
    }
    for (T* found : engine->FindComponents<T>(true)) {
      if (!found->removed_) {
        recorded = found;
        return *found;
      }
    }
    T& created = engine->CreateObject(name).template AddComponent<T>();
    recorded = &created;
    return created;
  }

  /// For `Awake`: records `self` and keeps it across scene loads, or, when another copy already
  /// serves (it would show adverts of its own), removes `self` and returns false.
  static bool Claim(T& self, eng::Ref<T>& recorded) {
    T* service = recorded.get();
    if (service != nullptr && service != &self && !service->removed_) {
      self.removed_ = true;
      self.engine().Destroy(self);
      return false;
    }
    recorded = &self;
    self.engine().DontDestroyOnLoad(self.gameObject());
    return true;
  }

  /// For `OnDestroy` and the destructor: forgets `self` if it is the recorded service.
  static void Release(const T& self, eng::Ref<T>& recorded) {
    if (recorded.get() == &self)
      recorded.reset();
  }
};

}  // namespace orbel
