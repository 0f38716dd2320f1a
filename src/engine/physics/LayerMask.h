#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

/// Names of the 32 physics layers and the bit masks built from them. Bit `n` of a mask stands
/// for layer `n` (`GameObject::layer()`).
///
/// The engine names five layers: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water",
/// 5 "UI". A scene names more with `SetName` before it uses them. Names are shared by the whole
/// program.
class LayerMask {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int kDefaultLayer = 0;
  static constexpr int kTransparentFXLayer = 1;
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kWaterLayer = 4;
  static constexpr int kUILayer = 5;

  static constexpr std::uint32_t kNothing = 0;
  static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;
  /// What ray casts test unless told otherwise: every layer but "Ignore Raycast".
  static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

  /// The mask with just this layer's bit; 0 for a layer outside [0, 31].
  static constexpr std::uint32_t Bit(int layer) {
    return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u;
  }

  /// The layer's name, or an empty string for an unnamed layer or one outside [0, 31].
  static const std::string& LayerToName(int layer);
  /// The layer with this name, or -1 when no layer has it.
  static int NameToLayer(std::string_view name);
  /// Names layer `layer` [0, 31]. The engine's five named layers keep their names. Returns false
  /// (and logs why) when the name is not taken.
  static bool SetName(int layer, std::string name);

  /// The mask of the named layers; names no layer has are left out.
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
  template <class... Names>
  static std::uint32_t GetMask(const Names&... names) {
    return GetMask({std::string_view(names)...});
  }
};

}  // namespace eng
