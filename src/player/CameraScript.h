#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace orbel {

class PlayerScript;

/// The main camera: follows the player at a fixed offset with the player's heading (turned
/// round while "Look Behind" is held), performs the jump of the jump-rope minigame, and shows
/// the teacher close up at game over.
class CameraScript : public eng::Component, public eng::Inspectable {
 public:
  eng::Ref<eng::GameObject> player;
  eng::Ref<PlayerScript> ps;
  /// The teacher's object, shown at game over.
  eng::Ref<eng::Transform> orbel;
  float initVelocity = 0.0f;  ///< [units/s] upward speed of a jump
  float velocity = 0.0f;      ///< [units/s]
  float gravity = 0.0f;       ///< [units/s^2]
  /// [units] height of the jump, 0 on the ground.
  float jumpHeight = 0.0f;

  int lookBehindForTest() const { return lookBehind; }
  glm::vec3 offsetForTest() const { return offset; }

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  int lookBehind = 0;  // [degrees]
  glm::vec3 offset{0.0f};
  glm::vec3 jumpHeightV3{0.0f};
};

}  // namespace orbel
