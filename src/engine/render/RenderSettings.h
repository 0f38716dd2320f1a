#pragma once

#include <glm/glm.hpp>

namespace eng {

/// The mood of the picture: distance fog and the dim light the player carries. Scenes set it
/// through `RenderSystem::settings()`; materials marked `unlit` ignore all of it.
struct RenderSettings {
  /// Linear fog between `fogStart` and `fogEnd`, measured from the camera.
  bool fog = true;
  /// [0..1 RGB] what far surfaces fade into.
  glm::vec3 fogColor{0.02f, 0.02f, 0.03f};
  /// [units, >= 0] fog begins here.
  float fogStart = 4.0f;
  /// [units, > fogStart] surfaces at or beyond this distance show only the fog colour.
  float fogEnd = 30.0f;

  /// [0..1 RGB] light that reaches every surface, whichever way it faces.
  glm::vec3 ambientColor{0.18f, 0.18f, 0.2f};
  /// [0..1 RGB] a light at the camera (a torch held by the player).
  glm::vec3 lightColor{0.9f, 0.85f, 0.75f};
  /// [units, > 0] the camera light fades to nothing at this distance.
  float lightRange = 18.0f;
  /// [0..1] how deep the camera light dips when it flickers; 0 holds it steady.
  float flickerAmount = 0.12f;
  /// [cycles/s] how fast it flickers.
  float flickerSpeed = 7.0f;
};

}  // namespace eng
