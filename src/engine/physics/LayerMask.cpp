/*
 * Maps layer numbers to names and back through one shared table, and folds names into bit masks.
 * `SetName` looks a name up before storing it, so a non-empty name belongs to at most one layer
 * and the lookup has a single answer.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace eng {

namespace {

// Built on the first call, so it is ready even for code that runs during static initialisation.
// Layer 3 and layers 6 to 31 start unnamed.
std::array<std::string, LayerMask::kLayerCount>& Names() {
  static std::array<std::string, LayerMask::kLayerCount> names = [] {
    std::array<std::string, LayerMask::kLayerCount> n;
    n[LayerMask::kDefaultLayer] = "Default";
    n[LayerMask::kTransparentFXLayer] = "TransparentFX";
    n[LayerMask::kIgnoreRaycastLayer] = "Ignore Raycast";
    n[LayerMask::kWaterLayer] = "Water";
    n[LayerMask::kUILayer] = "UI";
    return n;
  }();
  return names;
}

bool IsBuiltIn(int layer) {
  return layer == LayerMask::kDefaultLayer || layer == LayerMask::kTransparentFXLayer ||
         layer == LayerMask::kIgnoreRaycastLayer || layer == LayerMask::kWaterLayer ||
         layer == LayerMask::kUILayer;
}

}  // namespace

const std::string& LayerMask::LayerToName(int layer) {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kNone;
  if (layer < 0 || layer >= kLayerCount)
    return kNone;
  return Names()[layer];
}

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty())
    return -1;
  const auto& names = Names();
  for (int i = 0; i < kLayerCount; ++i) {
    if (names[i] == name)
      return i;
  }
  return -1;
}

bool LayerMask::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) {
    log::Warning("Layer {} cannot be named '{}': layers are 0..31", layer, name);
    return false;
  }
  if (IsBuiltIn(layer)) {
    // Giving a built-in layer the name it already has counts as success.
    if (Names()[layer] == name)
      return true;
    log::Warning("Layer {} keeps its name '{}'; '{}' was not taken", layer, Names()[layer], name);
    return false;
  }
  // An empty name finds no holder, so it passes and clears the layer's name.
  const int holder = NameToLayer(name);
  if (holder >= 0 && holder != layer) {
    log::Warning("Layer {} cannot be named '{}': layer {} has that name", layer, name, holder);
    return false;
  }
  Names()[layer] = std::move(name);
  return true;
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  // An unknown name becomes -1, for which `Bit` gives 0; "Default" and "Water" give 1 | 16 = 17.
  for (std::string_view name : names)
    mask |= Bit(NameToLayer(name));
  return mask;
}

}  // namespace eng
