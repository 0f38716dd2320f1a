#pragma once

#include <cstdint>
#include <span>

#include <glm/glm.hpp>

#include "engine/audio/AudioBackend.h"

namespace eng {

/// What a back end knows about one of its voices when it must free one for a new sound.
struct VoiceCandidate {
  VoiceId id = kNoVoice;
  VoiceKind kind = VoiceKind::kClip;
  /// Stopped: ran to its end (or never started) and waits for its owner to free it.
  bool ended = false;
  /// [0..] how loud it reaches the listener (`HeardGain`).
  float heardGain = 0.0f;
  /// Larger for later starts (`Play`); 0 for a voice never started.
  std::uint64_t startOrder = 0;
};

/// [>= 0] how loud a voice reaches the listener: its volume, and for a positioned voice the
/// inverse-distance fade both back ends use (full within `minDistance`, `minDistance / d`
/// beyond it, no quieter past `maxDistance`).
float HeardGain(float volume, const VoiceSpatial& spatial, const glm::vec3& listenerPosition);

/// The voice that makes way when every voice is in use. Only a one-shot ever does: music and
/// other clips play on. An ended one-shot goes first; then the quietest, gains within a factor
/// of two counting as equally loud (so a faint far-off sound goes before a near one, but a
/// hair of distance does not decide between two alike); of equally loud ones the oldest.
/// kNoVoice when every voice is a clip.
VoiceId ChooseVoiceToReplace(std::span<const VoiceCandidate> voices);

}  // namespace eng
