#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace eng {

class AudioClip;
class AudioSystem;

/// Plays sounds from its object: one main clip (`clip`, with `Play`, `Pause`, `Stop`) and any
/// number of overlapping one-shots on top of it. The fields may be changed at any time; a
/// playing sound takes the new volume, loop and position at the end of the frame, and giving
/// `clip` another clip stops the old one (call `Play` to start the new one).
///
/// A clip started as a one-shot again and again (every frame, say) never floods the mixer: a
/// start within `kRestartWindow` of the last start of the same clip on this source joins that
/// playing, and at most `kMaxCopiesOfAClip` copies of a clip play here at once, a further one
/// restarting the oldest. Only back ends that mix do this (`thinsRepeatedStarts`); on the silent
/// clock every start is a voice of its own.
///
/// Deactivating the object, disabling the component or destroying either stops everything it
/// plays. Sound runs in real time, so a time scale of 0 does not hold it; hold it with `Pause`
/// or the listener pause (`AudioSystem::SetListenerPause`).
class AudioSource : public Component {
 public:
  /// [seconds of real time] a one-shot started again this soon after the last start of the same
  /// clip here (or in the same frame) is that same sound: it takes no voice of its own.
  static constexpr double kRestartWindow = 0.05;
  /// Copies of one clip this source plays as one-shots at once; the next restarts the oldest.
  static constexpr std::size_t kMaxCopiesOfAClip = 4;

  /// The main clip; may be null (then `Play` does nothing).
  std::shared_ptr<AudioClip> clip;
  /// The main clip starts over at its end and never stops by itself.
  bool loop = false;
  /// [0..1] gain of the main clip and of the one-shots (which multiply it by their own scale).
  float volume = 1.0f;
  /// [0..1] 0 plays flat (2D), 1 sounds from the object's position (3D).
  float spatialBlend = 0.0f;
  /// [units, > 0] full volume within this distance of the listener (3D only).
  float minDistance = 1.0f;
  /// [units, >= minDistance] no quieter beyond this distance (3D only).
  float maxDistance = 500.0f;
  /// Plays `clip` whenever the component becomes enabled on an active object (first wake
  /// included).
  bool playOnAwake = false;
  /// Keeps playing while the listener pause is on (sounds of a pause menu).
  bool ignoreListenerPause = false;

  AudioSource() = default;
  ~AudioSource() override;

  /// Starts `clip` from its beginning (also when playing or paused) and lifts `Pause`.
  /// Without a clip, or on an inactive object or disabled component, it does nothing.
  void Play();
  /// Stops the main clip and every one-shot.
  void Stop();
  /// Holds the main clip and the one-shots where they are until `UnPause` or `Play`.
  void Pause();
  void UnPause();
  /// Plays `oneShotClip` once on an extra voice at `volume * volumeScale`, beside whatever
  /// plays already; several overlap, within the limits above (a start that joins a playing
  /// copy keeps the louder of the two scales). Leaves `clip` alone. A null clip does nothing.
  /// [volumeScale >= 0]
  void PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale = 1.0f);

  /// True while the main clip or any one-shot is playing; false while paused by `Pause`.
  /// The listener pause holds sounds without stopping them, so they still count as playing.
  bool isPlaying() const;
  /// True while paused by `Pause` (something is held and `UnPause` would let it go on).
  bool isPaused() const { return paused_; }
  /// [seconds] position in the main clip (held while paused); 0 when it is stopped.
  float time() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;

  struct OneShot {
    VoiceId voice = kNoVoice;
    float volumeScale = 1.0f;
    std::shared_ptr<AudioClip> clip;
    double startedAt = 0.0;  // [seconds] unscaled engine time of its (re)start
  };

  /// The back end, registering with the audio system on first use.
  AudioBackend* Backend();
  bool MainVoiceCurrent() const { return mainVoice_ != kNoVoice && voiceClip_ == clip; }
  void ApplySettings(AudioBackend& backend, VoiceId voice, float volumeScale, bool loops) const;
  /// Tells the audio system that `started` began to play here.
  void ReportStart(const std::shared_ptr<AudioClip>& started, bool oneShot);
  void ReleaseVoices();
  /// End of frame, before the back end advances: settings and position to the voices, a
  /// replaced clip stopped.
  void Sync(AudioBackend& backend);
  /// One-shots that ended (or made way for other sounds) give their voices back.
  void FreeFinishedOneShots(AudioBackend& backend);
  /// The back end is being replaced: leave `from` and carry the main clip over to `to`.
  void MoveToBackend(AudioBackend& from, AudioBackend& to);

  AudioSystem* system_ = nullptr;  // set while registered
  VoiceId mainVoice_ = kNoVoice;
  std::shared_ptr<AudioClip> voiceClip_;  // the clip mainVoice_ was made for
  std::vector<OneShot> oneShots_;
  bool paused_ = false;
};

}  // namespace eng
