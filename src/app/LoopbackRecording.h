#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace eng {
class Engine;
class OpenAlAudioBackend;
}  // namespace eng

namespace orbel {

/// The sound of a headless run, mixed in game time: at the end of every frame the OpenAL
/// loopback device renders exactly that frame's length of sound into a WAV file (32-bit float,
/// stereo). The same seed and script give the same file, however fast the frames run.
class LoopbackRecording final : public eng::EngineSystem {
 public:
  LoopbackRecording(eng::Engine& engine, eng::OpenAlAudioBackend& backend);
  ~LoopbackRecording() override;
  LoopbackRecording(const LoopbackRecording&) = delete;
  LoopbackRecording& operator=(const LoopbackRecording&) = delete;

  /// Opens `path` for writing; false, with the reason in `error`, when it cannot be made.
  bool Open(const std::string& path, std::string* error);
  void EndFrame() override;
  /// Writes the header with the final length and closes the file (also done on destruction).
  void Finish();

 private:
  eng::Engine& engine_;
  eng::OpenAlAudioBackend& backend_;
  std::ofstream file_;
  std::vector<float> buffer_;
  double pendingFrames_ = 0.0;
  std::uint32_t framesWritten_ = 0;
};

}  // namespace orbel
