#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace eng {

/// A weak, checked handle to an engine `Object`. It reads null once its target has been
/// destroyed (at the end of the frame in which `Destroy` was called), so game code can hold
/// references to other objects without ever following a dangling pointer.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a pointer
  Ref(T* target) {        // NOLINT(google-explicit-constructor)
    if (target != nullptr) {
      target_ = target;
      life_ = static_cast<const Object*>(target)->Lifeline();
    }
  }
  Ref(T& target) : Ref(&target) {}  // NOLINT(google-explicit-constructor)

  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT(google-explicit-constructor)

  /// The target, or null when there is none or it has been destroyed.
  T* get() const { return life_.expired() ? nullptr : target_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  void reset() {
    target_ = nullptr;
    life_.reset();
  }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace eng
