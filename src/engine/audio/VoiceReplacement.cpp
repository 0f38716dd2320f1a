#include "engine/audio/VoiceReplacement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace eng {

namespace {

/// Loudness in steps of a factor of two (6 dB); silence is the quietest step of all.
int LoudnessStep(float gain) {
  if (!(gain > 0.0f))
    return std::numeric_limits<int>::min();
  return static_cast<int>(std::floor(std::log2(gain)));
}

}  // namespace

float HeardGain(float volume, const VoiceSpatial& spatial, const glm::vec3& listenerPosition) {
  const float gain = std::max(volume, 0.0f);
  if (!(spatial.spatialBlend > 0.0f))
    return gain;
  const float reference = std::max(spatial.minDistance, 1e-3f);
  const float farthest = std::max(spatial.maxDistance, reference);
  const float distance =
      std::clamp(glm::length(spatial.position - listenerPosition), reference, farthest);
  return gain * reference / distance;
}

VoiceId ChooseVoiceToReplace(std::span<const VoiceCandidate> voices) {
  const VoiceCandidate* chosen = nullptr;
  // Smaller keys make way first: ended before sounding, quiet before loud, old before new.
  auto key = [](const VoiceCandidate& v) {
    return std::make_tuple(!v.ended, LoudnessStep(v.heardGain), v.startOrder);
  };
  for (const VoiceCandidate& v : voices) {
    if (v.kind != VoiceKind::kOneShot)
      continue;
    if (chosen == nullptr || key(v) < key(*chosen))
      chosen = &v;
  }
  return chosen != nullptr ? chosen->id : kNoVoice;
}

}  // namespace eng
