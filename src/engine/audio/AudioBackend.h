#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

namespace eng {

class AudioClip;

/// Handle of one voice of a back end; 0 is never a voice.
using VoiceId = std::uint32_t;
inline constexpr VoiceId kNoVoice = 0;

/// What a voice plays for its owner; it decides what may make way when the voices run out.
enum class VoiceKind {
  kClip,     ///< a source's main clip (music, a loop, a line): never taken away
  kOneShot,  ///< one playing of a one-shot: may make way for a newer sound
};

/// Voices a back end holds at once. Both back ends keep the same number, so a headless run
/// loses exactly the sounds a window would.
inline constexpr std::size_t kMaxVoices = 64;

/// Where a voice sounds from. Positions and directions are in the game's world (left-handed:
/// +X right, +Y up, +Z forward); a back end with a right-handed convention (OpenAL) mirrors Z.
struct VoiceSpatial {
  /// [0..1] 0 plays the voice flat (2D, no position, no attenuation), 1 fully positioned (3D).
  float spatialBlend = 0.0f;
  /// [units] world position of the sound, used when `spatialBlend` is above 0.
  glm::vec3 position{0.0f};
  /// [units, > 0] within this distance the voice is at full volume.
  float minDistance = 1.0f;
  /// [units, >= minDistance] beyond this distance it grows no quieter.
  float maxDistance = 500.0f;
};

/// State of a voice as its owner sees it.
enum class VoiceState {
  kStopped,  ///< made, stopped by `Stop`, or a non-looping voice that reached its end
  kPlaying,  ///< started and running; still kPlaying while held by the global pause
  kPaused,   ///< paused by `Pause` until `Resume`
};

/// The sound device behind `AudioSystem`: one voice per sound being played (a source's clip and
/// each of its one-shots), one listener, a global volume and a global pause. `AudioSystem`
/// calls it only on the frame-loop thread.
///
/// Contract every back end keeps, so game code behaves the same headless and with sound:
/// - A voice plays its clip once from the start on `Play`; at its end a non-looping voice
///   becomes kStopped with position 0 by itself, a looping one starts over and never ends.
/// - `Play` on a playing or paused voice restarts it from the start. `Pause` only affects a
///   playing voice, `Resume` only a paused one, `Stop` any.
/// - Time is real (unscaled) time: the game time scale does not touch sound.
/// - The global pause holds every voice not marked `SetIgnoreGlobalPause`; held voices keep
///   their position and report kPlaying; clearing it lets them run on. Voices started while the
///   pause is on are held from their start.
/// - Calls with an unknown or destroyed voice do nothing and queries answer "stopped, 0".
/// - Setters may come before `Play` and keep their value across plays.
/// - At most `kMaxVoices` voices exist at once. When all are in use, `CreateVoice` frees the
///   one-shot voice `ChooseVoiceToReplace` picks (an ended one, else the quietest, else the
///   oldest) and makes the new voice in its place; the freed voice then reads as unknown. Only
///   when every voice is a clip is there none to give. Either case is logged once per back end.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// Short name for logs ("clock", "openal").
  virtual const char* name() const = 0;
  /// Whether a source's repeated starts of one clip are thinned out (`AudioSource`'s
  /// `kRestartWindow` and `kMaxCopiesOfAClip`): a real mixer has few voices to flood; a silent
  /// clock has none, so there every start is a voice of its own.
  virtual bool thinsRepeatedStarts() const { return true; }

  // Voices.
  /// A new stopped voice for `clip` (not null), volume 1, not looping, 2D. The back end keeps
  /// the clip alive while the voice exists. Returns kNoVoice if it has no voice to give.
  virtual VoiceId CreateVoice(std::shared_ptr<const AudioClip> clip, VoiceKind kind) = 0;
  virtual void DestroyVoice(VoiceId voice) = 0;
  virtual void Play(VoiceId voice) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  virtual void Stop(VoiceId voice) = 0;
  /// [0..1] gain of this voice before the global volume.
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  virtual void SetSpatial(VoiceId voice, const VoiceSpatial& spatial) = 0;
  /// When set, the global pause does not hold this voice (menu sounds during a pause).
  virtual void SetIgnoreGlobalPause(VoiceId voice, bool ignore) = 0;
  virtual VoiceState State(VoiceId voice) const = 0;
  /// [seconds] position in the clip: from 0 to its length, back to 0 when stopped.
  virtual float PlaybackPosition(VoiceId voice) const = 0;

  // The listener and global controls.
  /// World placement of the ears: `forward` and `up` are unit vectors.
  virtual void SetListener(const glm::vec3& position, const glm::vec3& forward,
                           const glm::vec3& up) = 0;
  /// [0..1] gain applied to every voice.
  virtual void SetGlobalVolume(float volume) = 0;
  virtual void SetGlobalPause(bool paused) = 0;

  /// Called once at the end of every frame with the frame's real time [seconds]. A back end
  /// that plays in real time may use it for housekeeping (a lost device, streaming).
  virtual void Update(float unscaledDeltaTime) = 0;
};

}  // namespace eng
