#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace orbel {

/// The object behind a reference, as the field dumps list it.
template <class T>
const eng::GameObject* InspectTarget(const eng::Ref<T>& ref) {
  if constexpr (std::is_same_v<T, eng::GameObject>)
    return ref.get();
  else
    return ref ? &ref->gameObject() : nullptr;
}

/// The name of an asset (clip, texture), or empty when there is none.
template <class T>
std::string InspectAsset(const std::shared_ptr<T>& asset) {
  return asset ? asset->name() : std::string();
}

}  // namespace orbel
