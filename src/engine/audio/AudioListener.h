#pragma once

#include "engine/core/Component.h"

namespace eng {

/// The ears of the scene, usually on the main camera: 3D sources are heard from its object's
/// position and facing, sent to the audio back end at the end of every frame. With several
/// enabled listeners the one enabled last is used. The listener's global pause and volume are
/// on `AudioSystem` (`SetListenerPause`, `SetListenerVolume`), since they outlive any camera.
class AudioListener : public Component {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
