#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

class Engine;

/// How to open the sound device. OpenAL Soft picks its driver once per process, at the first
/// call into it, so the choice between speakers and the wave writer is made at start-up: open
/// the back end before anything else touches OpenAL, and only once.
struct OpenAlOptions {
  /// Device to open, as OpenAL lists it; empty opens the default device.
  std::string deviceName;
  /// When set, the mix is recorded into this WAV file (32-bit float, stereo) by OpenAL Soft's
  /// wave writer instead of going to the speakers. The file is complete once the back end is
  /// destroyed. Honoured only by the first open of the process.
  std::filesystem::path waveOutFile;
  /// A device that mixes only when asked (`OpenAlAudioBackend::Render`), stereo float at
  /// `OpenAlAudioBackend::kLoopbackFrequency`: no sound card, exact and repeatable. For tests.
  bool loopback = false;
};

/// Sound through OpenAL: OpenAL Soft on the desktop, emscripten's OpenAL on Web Audio in the
/// browser (no loopback or wave writer there). One AL source per voice from a pool of `kMaxVoices`
/// (a full pool frees a one-shot for a new sound, see `AudioBackend`), and one AL buffer per clip
/// and layout (the clip's own layout for flat voices, a mono copy for positioned ones, since OpenAL
/// positions only mono sound).
///
/// Mapping of the voice settings:
/// - `spatialBlend` 0 plays the voice relative to the listener at its ears (flat, no
///   attenuation); any blend above 0 positions it fully, as OpenAL has no partial blend.
/// - Distance: inverse distance clamped (`AL_INVERSE_DISTANCE_CLAMPED`, rolloff 1) with the
///   reference distance at `minDistance` and the clamp at `maxDistance`: full volume within
///   `minDistance`, half at twice it, and no quieter past `maxDistance`.
/// - The game's world is left-handed (+Z forward) and OpenAL's right-handed (-Z forward), so
///   positions and the listener's directions have Z mirrored; +X stays to the right.
/// - Global volume is the listener's gain; the global pause pauses the AL sources it holds and
///   plays them on from where they were when it is cleared.
///
/// `Update` checks once a second that the device is still connected. A lost device (unplugged
/// headphones) logs one warning; the back end then reopens the same device, or, if that fails,
/// goes on mixing into nothing (a loopback device it renders itself in real time) so voices
/// keep their timing, and tries the device again every 5 s, a dozen times. Voices carry over
/// from where the old device left them; a device that stopped its sources when it went sends
/// loops and paused voices back to their start, and the one-shots it cut count as ended.
class OpenAlAudioBackend final : public AudioBackend {
 public:
  /// Voices that can exist at once (the engine-wide `eng::kMaxVoices`).
  static constexpr std::size_t kMaxVoices = eng::kMaxVoices;
  /// [Hz] rate of a loopback device; it renders interleaved stereo float frames.
  static constexpr int kLoopbackFrequency = 48000;
  static constexpr int kLoopbackChannels = 2;

  /// Opens the device of `options`. On failure returns null and, if `error` is given, what
  /// went wrong. When the default device cannot be opened, later opens of a real device in
  /// this process fail at once without calling into OpenAL again (loopback still works).
  static std::unique_ptr<OpenAlAudioBackend> Open(const OpenAlOptions& options, std::string* error);

  ~OpenAlAudioBackend() override;
  OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
  OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

  const char* name() const override { return "openal"; }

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
  void SetGlobalVolume(float volume) override;
  void SetGlobalPause(bool paused) override;

  void Update(float unscaledDeltaTime) override;

  /// Loopback only: mixes the next `frames` frames (interleaved stereo float, so `out` holds
  /// 2 * frames floats). Returns false, leaving `out` alone, on any other device.
  bool Render(float* out, int frames);
  bool isLoopback() const { return mode_ == Mode::kLoopback; }
  /// True while the device is lost and the mix goes nowhere.
  bool isSilentFallback() const { return mode_ == Mode::kSilentFallback; }
  std::size_t voiceCount() const { return voices_.size(); }
  /// The name OpenAL gives the open device.
  const std::string& deviceName() const { return deviceName_; }

  /// Browsers hold a page's sound suspended until the player touches, clicks or types: call this
  /// from inside the handler of such an input (touch end, pointer up, key down) to let it play.
  /// Until then the context's clock stands still: voices started before it report playing and
  /// do not move on. Does nothing on the desktop.
  static void ResumeAfterGesture();
  /// False while the browser holds the sound suspended; always true on the desktop, where
  /// nothing holds it.
  static bool OutputRunning();

  /// What `Update` does when the device reports itself disconnected: one warning, then the
  /// device is reopened (or the silent fallback taken) and every voice moved over. Public so
  /// a loss can be staged in tests; `tryReopen` false stages a device that is not there at
  /// once (the retries later still reopen it).
  void HandleDeviceLost(bool tryReopen = true);

 private:
  enum class Mode { kDevice, kLoopback, kSilentFallback };

  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    VoiceKind kind = VoiceKind::kClip;
    std::uint64_t startOrder = 0;  // larger for later `Play` calls; 0 never played
    ALuint source = 0;
    VoiceState state = VoiceState::kStopped;  // as last seen; the AL source may have ended since
    bool held = false;        // kPlaying but paused (or not started) by the global pause
    bool positioned = false;  // the mono buffer is attached and the source sits in the world
    float volume = 1.0f;
    bool loop = false;
    bool ignoreGlobalPause = false;
    VoiceSpatial spatial;
  };
  struct ClipBuffers {
    std::weak_ptr<const AudioClip> clip;
    ALuint original = 0;  // 0 until needed
    ALuint mono = 0;      // the same as `original` for a mono clip
  };

  OpenAlAudioBackend() = default;

  /// Opens device and context for `mode`; false with `error` set on failure.
  bool OpenDevice(Mode mode, const std::string& name, std::string* error);
  /// Reads what the fresh context offers and gives it the listener and distance model.
  void InitContext();
  void CloseDevice();
  void Bind() const;
  Voice* FindMutable(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  /// True when the voice counts as playing but its AL source ran to its end.
  bool Ended(const Voice& v) const;
  /// Brings `state` up to date with a voice that ended by itself.
  void Refresh(Voice& v);
  /// The clip's buffer in one layout, made on first use; 0 for an empty clip or on failure.
  ALuint Buffer(const std::shared_ptr<const AudioClip>& clip, bool mono);
  /// A fresh AL source set up for `v` (buffer, gain, loop, placement); 0 when none can be made.
  ALuint MakeSource(Voice& v);
  void ApplyPlacement(const Voice& v);
  /// Sets `v`'s source playing from `sampleOffset`, or ready there but paused when `paused`.
  void StartAt(const Voice& v, ALint sampleOffset, bool paused);
  void DeleteBuffers();
  /// Frees the voice `ChooseVoiceToReplace` picks; false when every voice is a clip.
  bool MakeRoom();
  /// Opens a device for `mode` and moves every voice onto it, each from where it was. False,
  /// with nothing changed, when that device cannot be opened.
  bool SwitchDevice(Mode mode);

  Mode mode_ = Mode::kDevice;
  Mode wantedMode_ = Mode::kDevice;  // what was opened first: kDevice or kLoopback
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::string requestedName_;  // what the caller asked for; empty for the default device
  std::string deviceName_;
  bool canCheckConnected_ = false;  // ALC_EXT_disconnect

  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId nextId_ = 1;
  std::unordered_map<const AudioClip*, ClipBuffers> buffers_;
  std::vector<ALuint> freeSources_;
  std::uint64_t nextStartOrder_ = 1;
  bool warnedReplacing_ = false;
  bool warnedOutOfVoices_ = false;

  float globalVolume_ = 1.0f;
  bool globalPause_ = false;
  glm::vec3 listenerPosition_{0.0f};
  glm::vec3 listenerForward_{0.0f, 0.0f, 1.0f};
  glm::vec3 listenerUp_{0.0f, 1.0f, 0.0f};

  float sinceConnectionCheck_ = 0.0f;  // [seconds]
  float sinceReopenTry_ = 0.0f;        // [seconds]
  int reopenTriesLeft_ = 0;
  bool warnedDeviceLost_ = false;
  std::vector<float> fallbackMix_;  // scratch for the silent fallback's render
};

/// `OpenAlAudioBackend::Open` as the engine's interface.
std::unique_ptr<AudioBackend> CreateOpenAlBackend(const OpenAlOptions& options, std::string* error);

/// Gives `engine` the OpenAL back end when a device opens; otherwise it keeps the silent clock
/// back end and logs one warning. Call once at start-up, before anything else uses OpenAL.
/// Returns true when sound is on.
bool InstallBestAudioBackend(Engine& engine, const OpenAlOptions& options);

}  // namespace eng
