#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
class SpriteRenderer;
struct Sprite;
}  // namespace eng

namespace orbel {

class OrbelScript;

/// A tape player or pay phone that the tape or a quarter starts: it shows its closed picture,
/// plays its sound and makes the teacher deaf for 30 seconds. The sound is held while the game
/// time is stopped and goes on with it while the deafness lasts.
class TapePlayerScript : public eng::Component, public eng::Inspectable {
 public:
  /// The picture shown once the device has been started.
  std::shared_ptr<eng::Sprite> closedSprite;
  /// The device's picture surface.
  eng::Ref<eng::SpriteRenderer> sprite;
  /// The teacher; taken from the registry when the device first runs.
  eng::Ref<OrbelScript> orbel;

  /// [seconds] how long one start keeps the teacher deaf.
  static constexpr float kDeafSeconds = 30.0f;

  /// Starts the device (again): closed picture, sound from its start, teacher deaf for 30 s.
  void Play();

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  /// Takes the registry's teacher and the device's own audio source where not taken yet, so a
  /// device started before its first frame still works.
  void TakeReferences();

  eng::Ref<eng::AudioSource> audioDevice;
  bool referencesTaken_ = false;
};

}  // namespace orbel
