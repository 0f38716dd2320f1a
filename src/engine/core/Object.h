#pragma once

#include <memory>

namespace eng {

/// Base of everything a `Ref<T>` can point at: game objects, components and transforms.
/// The lifeline is a shared token that dies with the object, so weak handles can tell.
class Object {
 public:
  Object() : lifeline_(std::make_shared<char>(0)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::weak_ptr<const void> Lifeline() const { return lifeline_; }

 protected:
  virtual ~Object() = default;

 private:
  std::shared_ptr<const void> lifeline_;
};

}  // namespace eng
