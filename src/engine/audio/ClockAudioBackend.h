#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace eng {

/// The headless back end: no device, no sound, but every voice keeps time as if it played.
/// A voice runs for its clip's true length in real (unscaled) time, advanced by `Update`,
/// which `AudioSystem` calls at the end of every frame with the frame's unscaled time. So a
/// 1.5 s clip started before or during a frame reports playing until 1.5 s of frame time have
/// passed, whatever the game time scale; a looping one never ends. Paused voices and voices
/// held by the global pause stand still.
///
/// It holds `kMaxVoices` voices, like the OpenAL back end, and frees a one-shot for a new
/// sound the same way, so what a window would cut is cut here too, exactly and testably.
///
/// Its state can be read back (`Find`) by tests and by the headless runner's scene dumps.
class ClockAudioBackend final : public AudioBackend {
 public:
  /// Everything the back end knows about one voice.
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    VoiceKind kind = VoiceKind::kClip;
    VoiceState state = VoiceState::kStopped;
    double position = 0.0;  ///< [seconds] into the clip
    double length = 0.0;    ///< [seconds] of the clip
    float volume = 1.0f;
    bool loop = false;
    bool ignoreGlobalPause = false;
    VoiceSpatial spatial;
    std::uint64_t startOrder = 0;  ///< larger for later `Play` calls; 0 never played
  };

  /// [seconds] a voice this close to its end counts as finished, so float frame times that add
  /// up a hair short of the length still end it in the frame a stopwatch would.
  static constexpr double kEndTolerance = 1e-4;

  const char* name() const override { return "clock"; }
  bool thinsRepeatedStarts() const override { return thinRepeatedStarts; }

  /// Thins repeated starts as a real mixer does, to test that rule without one.
  bool thinRepeatedStarts = false;

  VoiceId CreateVoice(std::shared_ptr<const AudioClip> clip, VoiceKind kind) override;
  void DestroyVoice(VoiceId voice) override;
  void Play(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void SetSpatial(VoiceId voice, const VoiceSpatial& spatial) override;
  void SetIgnoreGlobalPause(VoiceId voice, bool ignore) override;
  VoiceState State(VoiceId voice) const override;
  float PlaybackPosition(VoiceId voice) const override;

  void SetListener(const glm::vec3& position, const glm::vec3& forward,
                   const glm::vec3& up) override;
  void SetGlobalVolume(float volume) override { globalVolume_ = volume; }
  void SetGlobalPause(bool paused) override { globalPause_ = paused; }

  void Update(float unscaledDeltaTime) override;

  // Read back.
  /// The voice, or null if there is no such voice.
  const Voice* Find(VoiceId voice) const;
  std::size_t voiceCount() const { return voices_.size(); }
  float globalVolume() const { return globalVolume_; }
  bool globalPause() const { return globalPause_; }
  glm::vec3 listenerPosition() const { return listenerPosition_; }
  glm::vec3 listenerForward() const { return listenerForward_; }
  glm::vec3 listenerUp() const { return listenerUp_; }

 private:
  Voice* FindMutable(VoiceId voice);
  /// Frees the voice `ChooseVoiceToReplace` picks; false when every voice is a clip.
  bool MakeRoom();

  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId nextId_ = 1;
  std::uint64_t nextStartOrder_ = 1;
  bool warnedReplacing_ = false;
  bool warnedFull_ = false;
  float globalVolume_ = 1.0f;
  bool globalPause_ = false;
  glm::vec3 listenerPosition_{0.0f};
  glm::vec3 listenerForward_{0.0f, 0.0f, 1.0f};
  glm::vec3 listenerUp_{0.0f, 1.0f, 0.0f};
};

}  // namespace eng
