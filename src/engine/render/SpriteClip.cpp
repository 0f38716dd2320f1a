#include "engine/render/SpriteClip.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Frame times summed from many small steps land a hair short of a boundary; this keeps the
// frame from lagging one step behind.
constexpr float kFrameSlack = 1e-3f;

}  // namespace

float SpriteClip::length() const {
  if (frames.empty() || framesPerSecond <= 0.0f)
    return 0.0f;
  return static_cast<float>(frames.size()) / framesPerSecond;
}

int SpriteClip::FrameAt(float time) const {
  if (frames.empty())
    return -1;
  if (framesPerSecond <= 0.0f || time <= 0.0f)
    return 0;
  const int count = static_cast<int>(frames.size());
  const auto step = static_cast<long long>(std::floor(time * framesPerSecond + kFrameSlack));
  if (loop)
    return static_cast<int>(step % count);
  return static_cast<int>(std::min<long long>(step, count - 1));
}

}  // namespace eng
