#include "engine/audio/openal/OpenAlAudioBackend.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <AL/alext.h>
#endif
#include <unistd.h>  // getpid

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VoiceReplacement.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// OpenAL Soft settles its driver list at the first call into ALC and never again, so the
// process remembers whether that has happened and whether the default device was missing.
bool gAlcTouched = false;
bool gNoDefaultDevice = false;

/// [seconds] between checks that the device is still connected.
constexpr float kConnectionCheckInterval = 1.0f;
/// [seconds] between attempts to get a lost device back, and how many attempts are made.
constexpr float kReopenInterval = 5.0f;
constexpr int kReopenTries = 12;
/// [frames] most the silent fallback mixes per frame, so a long hitch costs little.
constexpr int kFallbackMaxFrames = OpenAlAudioBackend::kLoopbackFrequency;

#ifdef __EMSCRIPTEN__
// emscripten's OpenAL (on Web Audio) has no ALC_EXT_disconnect (a page's sound output is never
// lost), so the query that uses its name is never made.
#ifndef ALC_CONNECTED
#define ALC_CONNECTED 0x313
#endif
#else
struct LoopbackFunctions {
  LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
  LPALCISRENDERFORMATSUPPORTEDSOFT formatSupported = nullptr;
  LPALCRENDERSAMPLESSOFT render = nullptr;
};

const LoopbackFunctions& Loopback() {
  static const LoopbackFunctions functions = [] {
    LoopbackFunctions f;
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_TRUE) {
      f.open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
          alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
      f.formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
          alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
      f.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
          alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    }
    return f;
  }();
  return functions;
}
#endif

/// Mixes the next `frames` stereo float frames of a loopback `device` into `out`. The browser's
/// OpenAL has no loopback devices, so nothing is ever opened there for this to render.
void RenderLoopback(ALCdevice* device, float* out, int frames) {
#ifdef __EMSCRIPTEN__
  (void)device;
  (void)out;
  (void)frames;
#else
  Loopback().render(device, out, frames);
#endif
}

/// Opens a device and makes a context on it; null and `error` set on failure.
bool OpenDeviceAndContext(bool loopback, const std::string& name, ALCdevice** device,
                          ALCcontext** context, std::string* error) {
  auto fail = [&](std::string message) {
    if (error != nullptr)
      *error = std::move(message);
    return false;
  };
  gAlcTouched = true;
  std::vector<ALCint> attributes;
  if (loopback) {
#ifdef __EMSCRIPTEN__
    return fail("OpenAL has no loopback device in the browser");
#else
    const LoopbackFunctions& f = Loopback();
    if (f.open == nullptr || f.formatSupported == nullptr || f.render == nullptr)
      return fail("OpenAL has no loopback device (ALC_SOFT_loopback)");
    *device = f.open(nullptr);
    if (*device == nullptr)
      return fail("OpenAL could not open a loopback device");
    if (f.formatSupported(*device, OpenAlAudioBackend::kLoopbackFrequency, ALC_STEREO_SOFT,
                          ALC_FLOAT_SOFT) != ALC_TRUE) {
      alcCloseDevice(*device);
      *device = nullptr;
      return fail("OpenAL's loopback device cannot render stereo float");
    }
    // Plain stereo panning (no HRTF), so a mix comes out the same on every machine.
    attributes = {ALC_FORMAT_CHANNELS_SOFT,
                  ALC_STEREO_SOFT,
                  ALC_FORMAT_TYPE_SOFT,
                  ALC_FLOAT_SOFT,
                  ALC_FREQUENCY,
                  OpenAlAudioBackend::kLoopbackFrequency,
                  ALC_HRTF_SOFT,
                  ALC_FALSE,
                  0};
#endif
  } else {
    *device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (*device == nullptr) {
      return fail(name.empty() ? std::string("no sound device could be opened")
                               : "the sound device '" + name + "' could not be opened");
    }
  }
  *context = alcCreateContext(*device, attributes.empty() ? nullptr : attributes.data());
  if (*context == nullptr) {
    alcCloseDevice(*device);
    *device = nullptr;
    return fail("OpenAL could not make a context on the sound device");
  }
  return true;
}

/// Refuses a wave file name the OpenAL Soft configuration file cannot carry, or one that
/// cannot be written; the name goes into that file as it is.
bool CheckWaveOutFile(const std::filesystem::path& file, std::string* error) {
  const std::string text = file.string();
  if (text.find_first_of("\r\n#") != std::string::npos) {
    *error = text + ": a sound recording file name may not hold a line break or '#'";
    return false;
  }
  std::ofstream probe(file, std::ios::binary | std::ios::trunc);
  if (!probe) {
    *error = text + ": cannot write the sound recording there";
    return false;
  }
  return true;
}

/// Points OpenAL Soft at its wave writer recording into `file`: a configuration file named by
/// ALSOFT_CONF, and the driver list, both read at the first call into ALC.
bool SetUpWaveWriter(const std::filesystem::path& file, std::filesystem::path* configFile,
                     std::string* error) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  if (ec) {
    *error = file.string() + ": " + ec.message();
    return false;
  }
  if (!CheckWaveOutFile(absolute, error))
    return false;
  *configFile = std::filesystem::temp_directory_path(ec) /
                ("orbel-openal-" + std::to_string(getpid()) + ".conf");
  std::ofstream out(*configFile, std::ios::trunc);
  out << "[general]\ndrivers = wave\n\n[wave]\nfile = " << absolute.string() << "\n";
  out.close();
  if (!out) {
    *error = configFile->string() + ": cannot write the OpenAL configuration for recording";
    return false;
  }
  setenv("ALSOFT_CONF", configFile->c_str(), 1);
  setenv("ALSOFT_DRIVERS", "wave", 1);
  return true;
}

}  // namespace

// -------------------------------------------------------------------------------------------
// Opening and closing.

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(const OpenAlOptions& options,
                                                             std::string* error) {
  std::string scratch;
  std::string& message = error != nullptr ? *error : scratch;
  std::unique_ptr<OpenAlAudioBackend> backend(new OpenAlAudioBackend());
  if (options.loopback) {
    if (!backend->OpenDevice(Mode::kLoopback, "", &message))
      return nullptr;
    return backend;
  }
  if (gNoDefaultDevice) {
    message = "no sound device (none could be opened earlier in this run)";
    return nullptr;
  }

  std::filesystem::path configFile;
  if (!options.waveOutFile.empty()) {
    if (gAlcTouched) {
      message = options.waveOutFile.string() +
                ": sound can only be recorded when chosen before any sound device is opened";
      return nullptr;
    }
    if (!SetUpWaveWriter(options.waveOutFile, &configFile, &message))
      return nullptr;
  }
  const bool opened = backend->OpenDevice(Mode::kDevice, options.deviceName, &message);
  if (!configFile.empty()) {
    std::error_code ec;
    std::filesystem::remove(configFile, ec);  // read once, at the open
  }
  if (!opened) {
    // Without a default device there is nothing to come back to: stay away from OpenAL.
    if (options.deviceName.empty() && options.waveOutFile.empty())
      gNoDefaultDevice = true;
    return nullptr;
  }
  return backend;
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
  CloseDevice();
}

bool OpenAlAudioBackend::OpenDevice(Mode mode, const std::string& name, std::string* error) {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  if (!OpenDeviceAndContext(mode != Mode::kDevice, name, &device, &context, error))
    return false;
  device_ = device;
  context_ = context;
  mode_ = mode;
  wantedMode_ = mode;
  requestedName_ = name;
  InitContext();
  if (mode == Mode::kDevice)
    log::Info("Sound device: {}", deviceName_);
  return true;
}

void OpenAlAudioBackend::InitContext() {
  Bind();
  canCheckConnected_ = alcIsExtensionPresent(device_, "ALC_EXT_disconnect") == ALC_TRUE;
  if (mode_ != Mode::kSilentFallback) {
    const ALCchar* specifier = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    deviceName_ = specifier != nullptr ? specifier : "";
  }
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  SetGlobalVolume(globalVolume_);
  SetListener(listenerPosition_, listenerForward_, listenerUp_);
}

void OpenAlAudioBackend::CloseDevice() {
  if (device_ == nullptr)
    return;
  Bind();
  for (auto& [id, v] : voices_) {
    if (v.source != 0) {
      alSourceRewind(v.source);
      alSourcei(v.source, AL_BUFFER, 0);
      alDeleteSources(1, &v.source);
      v.source = 0;
    }
  }
  if (!freeSources_.empty())
    alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
  freeSources_.clear();
  DeleteBuffers();
  if (alcGetCurrentContext() == context_)
    alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
  context_ = nullptr;
  device_ = nullptr;
}

void OpenAlAudioBackend::Bind() const {
  // Several back ends may live at once (tests do it); AL calls go to the current context.
  if (context_ != nullptr && alcGetCurrentContext() != context_)
    alcMakeContextCurrent(context_);
}

// -------------------------------------------------------------------------------------------
// Buffers.

ALuint OpenAlAudioBackend::Buffer(const std::shared_ptr<const AudioClip>& clip, bool mono) {
  ClipBuffers& entry = buffers_[clip.get()];
  if (entry.clip.lock() != clip) {
    // A clip that died, and a new one made at its address: its buffers are not ours.
    if (entry.mono != 0 && entry.mono != entry.original)
      alDeleteBuffers(1, &entry.mono);
    if (entry.original != 0)
      alDeleteBuffers(1, &entry.original);
    entry = ClipBuffers{clip, 0, 0};
  }
  const bool stereo = clip->channels() == 2;
  ALuint& slot = (mono && stereo) ? entry.mono : entry.original;
  if (slot != 0)
    return slot;
  if (clip->frameCount() == 0)
    return 0;  // an empty clip plays nothing and needs no buffer

  const std::vector<float> monoSamples =
      (mono && stereo) ? clip->MonoSamples() : std::vector<float>{};
  const std::vector<float>& samples = (mono && stereo) ? monoSamples : clip->samples();
  const bool twoChannels = stereo && !mono;
  // OpenAL keeps its own copy of every clip; as 16-bit samples it takes half the room of
  // floats, and nobody hears the difference in the game's 22 kHz sounds.
  const std::size_t bytes = samples.size() * sizeof(std::int16_t);
  if (bytes > static_cast<std::size_t>(INT_MAX)) {
    log::Error("Sound clip '{}' is too long for OpenAL ({} bytes)", clip->name(), bytes);
    return 0;
  }
  std::vector<std::int16_t> pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767));

  ALuint buffer = 0;
  alGetError();
  alGenBuffers(1, &buffer);
  alBufferData(buffer, twoChannels ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
               static_cast<ALsizei>(bytes), clip->frequency());
  if (const ALenum err = alGetError(); err != AL_NO_ERROR) {
    log::Error("OpenAL refused the samples of sound clip '{}' (error 0x{:x})", clip->name(), err);
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  slot = buffer;
  if (!stereo)
    entry.mono = entry.original = buffer;  // one layout serves both
  return buffer;
}

void OpenAlAudioBackend::DeleteBuffers() {
  for (auto& [clip, entry] : buffers_) {
    if (entry.mono != 0 && entry.mono != entry.original)
      alDeleteBuffers(1, &entry.mono);
    if (entry.original != 0)
      alDeleteBuffers(1, &entry.original);
  }
  buffers_.clear();
}

// -------------------------------------------------------------------------------------------
// Voices.

OpenAlAudioBackend::Voice* OpenAlAudioBackend::FindMutable(VoiceId voice) {
  const auto it = voices_.find(voice);
  return it != voices_.end() ? &it->second : nullptr;
}

const OpenAlAudioBackend::Voice* OpenAlAudioBackend::Find(VoiceId voice) const {
  const auto it = voices_.find(voice);
  return it != voices_.end() ? &it->second : nullptr;
}

bool OpenAlAudioBackend::Ended(const Voice& v) const {
  // A looping voice never ends by itself; its source stops only when the device is lost.
  if (v.state != VoiceState::kPlaying || v.held || v.loop)
    return false;
  Bind();
  ALint state = AL_STOPPED;  // also what a source that cannot be asked counts as
  alGetSourcei(v.source, AL_SOURCE_STATE, &state);
  return state == AL_STOPPED;
}

void OpenAlAudioBackend::Refresh(Voice& v) {
  if (Ended(v))
    v.state = VoiceState::kStopped;
}

ALuint OpenAlAudioBackend::MakeSource(Voice& v) {
  ALuint source = 0;
  if (!freeSources_.empty()) {
    source = freeSources_.back();
    freeSources_.pop_back();
  } else {
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
      return 0;
  }
  v.source = source;
  v.positioned = v.spatial.spatialBlend > 0.0f;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(Buffer(v.clip, v.positioned)));
  alSourcef(source, AL_GAIN, v.volume);
  alSourcei(source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
  ApplyPlacement(v);
  return source;
}

void OpenAlAudioBackend::ApplyPlacement(const Voice& v) {
  const ALuint s = v.source;
  if (!v.positioned) {
    // At the listener's ears and never attenuated: plain 2D sound.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    return;
  }
  const float reference = std::max(v.spatial.minDistance, 1e-3f);
  alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
  alSource3f(s, AL_POSITION, v.spatial.position.x, v.spatial.position.y, -v.spatial.position.z);
  alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
  alSourcef(s, AL_REFERENCE_DISTANCE, reference);
  alSourcef(s, AL_MAX_DISTANCE, std::max(v.spatial.maxDistance, reference));
}

void OpenAlAudioBackend::StartAt(const Voice& v, ALint sampleOffset, bool paused) {
  // The offset of a source that is not playing is kept and taken up by alSourcePlay.
  if (sampleOffset > 0)
    alSourcei(v.source, AL_SAMPLE_OFFSET, sampleOffset);
  alSourcePlay(v.source);
  if (paused)
    alSourcePause(v.source);
}

bool OpenAlAudioBackend::MakeRoom() {
  std::vector<VoiceCandidate> candidates;
  candidates.reserve(voices_.size());
  for (const auto& [id, v] : voices_) {
    const bool ended = v.state == VoiceState::kStopped || Ended(v);
    candidates.push_back(
        {id, v.kind, ended, HeardGain(v.volume, v.spatial, listenerPosition_), v.startOrder});
  }
  const VoiceId replaced = ChooseVoiceToReplace(candidates);
  if (replaced == kNoVoice) {
    if (!warnedOutOfVoices_) {
      log::Warning(
          "OpenAL: all {} voices are in use by clips, which are never cut; more sounds "
          "stay silent",
          kMaxVoices);
      warnedOutOfVoices_ = true;
    }
    return false;
  }
  if (!warnedReplacing_) {
    log::Warning(
        "OpenAL: all {} voices are in use; from now on the quietest, else the oldest, "
        "one-shot makes way for each new sound",
        kMaxVoices);
    warnedReplacing_ = true;
  }
  DestroyVoice(replaced);
  return true;
}

VoiceId OpenAlAudioBackend::CreateVoice(std::shared_ptr<const AudioClip> clip, VoiceKind kind) {
  if (!clip)
    return kNoVoice;
  if (voices_.size() >= kMaxVoices && !MakeRoom())
    return kNoVoice;
  Bind();
  Voice v;
  v.clip = std::move(clip);
  v.kind = kind;
  if (MakeSource(v) == 0) {
    log::Warning("OpenAL could not make a source for sound clip '{}'", v.clip->name());
    return kNoVoice;
  }
  VoiceId id = nextId_;
  while (id == kNoVoice || voices_.contains(id))
    ++id;  // after four billion voices the ids wrap around
  nextId_ = id + 1;
  voices_.emplace(id, std::move(v));
  return id;
}

void OpenAlAudioBackend::DestroyVoice(VoiceId voice) {
  const auto it = voices_.find(voice);
  if (it == voices_.end())
    return;
  Bind();
  if (const ALuint source = it->second.source; source != 0) {
    alSourceRewind(source);
    alSourcei(source, AL_BUFFER, 0);
    freeSources_.push_back(source);
  }
  voices_.erase(it);
}

void OpenAlAudioBackend::Play(VoiceId voice) {
  Voice* v = FindMutable(voice);
  if (v == nullptr)
    return;
  Bind();
  // Rewound first: alSourcePlay alone would resume a paused source instead of restarting it.
  alSourceRewind(v->source);
  v->state = VoiceState::kPlaying;
  v->startOrder = nextStartOrder_++;
  v->held = globalPause_ && !v->ignoreGlobalPause;
  if (!v->held)
    alSourcePlay(v->source);
}

void OpenAlAudioBackend::Pause(VoiceId voice) {
  Voice* v = FindMutable(voice);
  if (v == nullptr)
    return;
  Bind();
  Refresh(*v);
  if (v->state != VoiceState::kPlaying)
    return;
  if (!v->held)
    alSourcePause(v->source);  // a held source is already paused (or not started)
  v->state = VoiceState::kPaused;
  v->held = false;
}

void OpenAlAudioBackend::Resume(VoiceId voice) {
  Voice* v = FindMutable(voice);
  if (v == nullptr || v->state != VoiceState::kPaused)
    return;
  Bind();
  v->state = VoiceState::kPlaying;
  v->held = globalPause_ && !v->ignoreGlobalPause;
  if (!v->held)
    alSourcePlay(v->source);
}

void OpenAlAudioBackend::Stop(VoiceId voice) {
  Voice* v = FindMutable(voice);
  if (v == nullptr)
    return;
  Bind();
  alSourceRewind(v->source);
  v->state = VoiceState::kStopped;
  v->held = false;
}

void OpenAlAudioBackend::SetVolume(VoiceId voice, float volume) {
  Voice* v = FindMutable(voice);
  if (v == nullptr)
    return;
  const float gain = std::max(volume, 0.0f);
  if (gain == v->volume)
    return;  // sources are synced every frame; most frames change nothing
  Bind();
  v->volume = gain;
  alSourcef(v->source, AL_GAIN, v->volume);
}

void OpenAlAudioBackend::SetLoop(VoiceId voice, bool loop) {
  Voice* v = FindMutable(voice);
  if (v == nullptr || v->loop == loop)
    return;
  Bind();
  Refresh(*v);  // a voice that already ran out stays ended when it starts looping
  v->loop = loop;
  alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioBackend::SetSpatial(VoiceId voice, const VoiceSpatial& spatial) {
  Voice* v = FindMutable(voice);
  if (v == nullptr)
    return;
  const bool positioned = spatial.spatialBlend > 0.0f;
  const VoiceSpatial& old = v->spatial;
  if (positioned == v->positioned && old.position == spatial.position &&
      old.minDistance == spatial.minDistance && old.maxDistance == spatial.maxDistance) {
    v->spatial.spatialBlend = spatial.spatialBlend;
    return;  // sources are synced every frame; most frames move nothing
  }
  Bind();
  v->spatial = spatial;
  if (positioned != v->positioned && v->clip->channels() == 2) {
    // A stereo clip changes buffers (mono when positioned). AL takes a new buffer only on a
    // source that is not running, so it is rewound and put back where it was.
    ALint state = AL_INITIAL;
    ALint offset = 0;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    alGetSourcei(v->source, AL_SAMPLE_OFFSET, &offset);
    alSourceRewind(v->source);
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(Buffer(v->clip, positioned)));
    if (state == AL_PLAYING || state == AL_PAUSED)
      StartAt(*v, offset, state == AL_PAUSED);
  }
  v->positioned = positioned;
  ApplyPlacement(*v);
}

void OpenAlAudioBackend::SetIgnoreGlobalPause(VoiceId voice, bool ignore) {
  Voice* v = FindMutable(voice);
  if (v == nullptr || v->ignoreGlobalPause == ignore)
    return;
  v->ignoreGlobalPause = ignore;
  if (!globalPause_)
    return;
  Bind();
  Refresh(*v);
  if (v->state != VoiceState::kPlaying)
    return;
  if (ignore && v->held) {
    alSourcePlay(v->source);
    v->held = false;
  } else if (!ignore && !v->held) {
    alSourcePause(v->source);
    v->held = true;
  }
}

VoiceState OpenAlAudioBackend::State(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (v == nullptr || Ended(*v))
    return VoiceState::kStopped;
  return v->state;
}

float OpenAlAudioBackend::PlaybackPosition(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (v == nullptr || v->state == VoiceState::kStopped || Ended(*v))
    return 0.0f;
  Bind();
  ALfloat seconds = 0.0f;
  alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

// -------------------------------------------------------------------------------------------
// The listener and the global controls.

void OpenAlAudioBackend::SetListener(const glm::vec3& position, const glm::vec3& forward,
                                     const glm::vec3& up) {
  listenerPosition_ = position;
  listenerForward_ = forward;
  listenerUp_ = up;
  Bind();
  alListener3f(AL_POSITION, position.x, position.y, -position.z);
  const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlAudioBackend::SetGlobalVolume(float volume) {
  globalVolume_ = std::max(volume, 0.0f);
  Bind();
  alListenerf(AL_GAIN, globalVolume_);
}

void OpenAlAudioBackend::SetGlobalPause(bool paused) {
  if (paused == globalPause_)
    return;
  globalPause_ = paused;
  Bind();
  for (auto& [id, v] : voices_) {
    Refresh(v);
    if (paused && v.state == VoiceState::kPlaying && !v.ignoreGlobalPause && !v.held) {
      alSourcePause(v.source);
      v.held = true;
    } else if (!paused && v.held) {
      alSourcePlay(v.source);  // resumes a paused source; starts one held from its start
      v.held = false;
    }
  }
}

// -------------------------------------------------------------------------------------------
// Housekeeping.

void OpenAlAudioBackend::Update(float unscaledDeltaTime) {
  const float dt = unscaledDeltaTime > 0.0f ? unscaledDeltaTime : 0.0f;
  Bind();

  // The device: still there? While it is lost, mix into nothing in real time and now and then
  // try to get it back.
  if (mode_ == Mode::kDevice && canCheckConnected_) {
    sinceConnectionCheck_ += dt;
    if (sinceConnectionCheck_ >= kConnectionCheckInterval) {
      sinceConnectionCheck_ = 0.0f;
      ALCint connected = ALC_TRUE;
      alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
      if (connected == ALC_FALSE)
        HandleDeviceLost();
    }
  } else if (mode_ == Mode::kSilentFallback) {
    const int frames =
        std::min(static_cast<int>(std::lround(dt * kLoopbackFrequency)), kFallbackMaxFrames);
    fallbackMix_.resize(static_cast<std::size_t>(frames) * kLoopbackChannels);
    if (frames > 0)
      RenderLoopback(device_, fallbackMix_.data(), frames);
    sinceReopenTry_ += dt;
    if (reopenTriesLeft_ > 0 && sinceReopenTry_ >= kReopenInterval) {
      sinceReopenTry_ = 0.0f;
      --reopenTriesLeft_;
      if (SwitchDevice(wantedMode_))
        log::Info("Sound device back: {}", deviceName_);
    }
  }

  // Voices that ran to their end.
  for (auto& [id, v] : voices_)
    Refresh(v);

  // Buffers of clips nobody holds any more (no voice has them: voices keep their clips).
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      if (it->second.mono != 0 && it->second.mono != it->second.original)
        alDeleteBuffers(1, &it->second.mono);
      if (it->second.original != 0)
        alDeleteBuffers(1, &it->second.original);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

bool OpenAlAudioBackend::Render(float* out, int frames) {
  if (mode_ != Mode::kLoopback || out == nullptr || frames < 0)
    return false;
  if (frames > 0)
    RenderLoopback(device_, out, frames);
  return true;
}

void OpenAlAudioBackend::HandleDeviceLost(bool tryReopen) {
  if (!warnedDeviceLost_) {
    log::Warning("Sound device '{}' was lost; sound is off until it can be opened again",
                 deviceName_);
    warnedDeviceLost_ = true;
  }
  if (tryReopen && SwitchDevice(wantedMode_)) {
    log::Info("Sound device reopened: {}", deviceName_);
    return;
  }
  if (SwitchDevice(Mode::kSilentFallback)) {
    reopenTriesLeft_ = kReopenTries;
    sinceReopenTry_ = 0.0f;
  }
}

bool OpenAlAudioBackend::SwitchDevice(Mode mode) {
  // 1. The new device first, so a failure leaves everything as it was.
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  if (!OpenDeviceAndContext(mode != Mode::kDevice, requestedName_, &device, &context, nullptr))
    return false;

  // 2. Where every voice is on the old device. A lost device has stopped its sources: cut
  //    one-shots count as ended, loops start over.
  Bind();
  std::unordered_map<VoiceId, ALint> offsets;
  for (auto& [id, v] : voices_) {
    Refresh(v);
    ALint state = AL_STOPPED;
    ALint offset = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING || state == AL_PAUSED)
      alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
    offsets[id] = offset;
  }

  // 3. The old device goes, the new one comes.
  CloseDevice();
  device_ = device;
  context_ = context;
  mode_ = mode;
  InitContext();

  // 4. Every voice gets a source on the new device and goes on from where it was.
  for (auto& [id, v] : voices_) {
    if (MakeSource(v) == 0)
      continue;  // no source: the voice stays silent
    const ALint offset = offsets[id];
    if (v.state == VoiceState::kPlaying && !v.held)
      StartAt(v, offset, false);
    else if (v.state != VoiceState::kStopped && offset > 0)
      StartAt(v, offset, true);  // held or paused part way through
  }
  return true;
}

// -------------------------------------------------------------------------------------------
// The browser's hold on sound.

void OpenAlAudioBackend::ResumeAfterGesture() {
#ifdef __EMSCRIPTEN__
  // emscripten's OpenAL keeps one Web Audio context per AL context, in `AL.contexts`. The script
  // is kept as written: the macro turns it into text as it stands.
  // clang-format off
  EM_ASM({
    if (typeof AL === "undefined" || !AL.contexts) return;
    for (var id in AL.contexts) {
      var context = AL.contexts[id];
      if (context && context.audioCtx && context.audioCtx.state === "suspended")
        context.audioCtx.resume();
    }
  });
  // clang-format on
#endif
}

bool OpenAlAudioBackend::OutputRunning() {
#ifdef __EMSCRIPTEN__
  // clang-format off
  return EM_ASM_INT({
    if (typeof AL === "undefined" || !AL.contexts) return 0;
    for (var id in AL.contexts) {
      var context = AL.contexts[id];
      if (context && context.audioCtx && context.audioCtx.state === "running") return 1;
    }
    return 0;
  }) != 0;
  // clang-format on
#else
  return true;
#endif
}

// -------------------------------------------------------------------------------------------
// Start-up.

std::unique_ptr<AudioBackend> CreateOpenAlBackend(const OpenAlOptions& options,
                                                  std::string* error) {
  return OpenAlAudioBackend::Open(options, error);
}

bool InstallBestAudioBackend(Engine& engine, const OpenAlOptions& options) {
  std::string error;
  std::unique_ptr<AudioBackend> backend = CreateOpenAlBackend(options, &error);
  if (!backend) {
    log::Warning("No audio device ({}): sound is off", error);
    return false;
  }
  engine.audio().SetBackend(std::move(backend));
  return true;
}

}  // namespace eng
