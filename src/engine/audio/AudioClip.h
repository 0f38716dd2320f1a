#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace eng {

/// What kind of sound a clip is, so the player can set the loudness of each kind apart
/// (`AudioSystem::SetCategoryVolume`).
enum class SoundCategory {
  kEffects,  ///< everything not below: doors, footsteps, screeches, jingles
  kMusic,
  kVoices,  ///< spoken lines of the characters
};

/// A sound held in memory: interleaved float samples, mono or stereo, at any sample rate.
/// The samples never change once made, so sources, voices and back ends share clips freely;
/// the name and category are labels the game sets once, when it loads the clip.
class AudioClip {
 public:
  /// What a load gives: the clip, or null and an error "file: what is wrong".
  struct LoadResult {
    std::shared_ptr<AudioClip> clip;
    std::string error;
    explicit operator bool() const { return clip != nullptr; }
  };

  /// Loads a WAV or Ogg Vorbis file (chosen by its first bytes, not its extension). The clip is
  /// named after the file's stem. Never throws.
  static LoadResult Load(const std::filesystem::path& path);
  /// Decodes a file image already in memory; `origin` names it in errors and gives the name.
  static LoadResult Decode(std::span<const std::uint8_t> bytes, const std::string& origin);
  /// A clip from generated samples (interleaved when stereo). A trailing partial frame is
  /// dropped. Returns null, with a logged error, unless `channels` is 1 or 2 and `frequency`
  /// is above 0.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples,
                                                int channels, int frequency);

  const std::string& name() const { return name_; }
  /// Renames the clip: a game that keeps its clips in folders names them by their path there.
  void SetName(std::string name) { name_ = std::move(name); }
  /// Whose volume the clip plays at; kEffects until set. A game that keeps its clips in
  /// folders sets it when it loads them. A change reaches voices already playing the clip at
  /// the end of the frame.
  SoundCategory category() const { return category_; }
  void SetCategory(SoundCategory category) { category_ = category; }
  /// 1 (mono) or 2 (stereo, left then right in each frame).
  int channels() const { return channels_; }
  /// [Hz] frames per second.
  int frequency() const { return frequency_; }
  /// Number of frames (samples per channel).
  std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  /// [seconds] playing time.
  float length() const { return length_; }
  /// Interleaved samples, nominally in [-1, 1].
  const std::vector<float>& samples() const { return samples_; }
  /// The samples as one channel (stereo frames averaged), for back ends whose 3D voices need
  /// mono data.
  std::vector<float> MonoSamples() const;

 private:
  AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

  std::string name_;
  SoundCategory category_ = SoundCategory::kEffects;
  std::vector<float> samples_;
  int channels_;
  int frequency_;
  float length_;
};

}  // namespace eng
