#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace eng {

/// A flip-book animation: sprites shown one after another at a fixed rate.
struct SpriteClip {
  std::string name;
  std::vector<std::shared_ptr<Sprite>> frames;
  /// [frames/s, > 0] playback rate.
  float framesPerSecond = 12.0f;
  /// Starts over after the last frame; otherwise holds the last frame.
  bool loop = true;

  /// [seconds] time to show every frame once; 0 for an empty clip.
  float length() const;
  /// Index of the frame shown `time` seconds after the clip started, or -1 for an empty clip.
  int FrameAt(float time) const;
};

}  // namespace eng
