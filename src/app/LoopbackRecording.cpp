/*
 * Writes the engine's sound to a WAV file while the game runs. Open puts down a header of length
 * zero, EndFrame appends samples for the time that passed, and Finish returns to the start to
 * write the header again with the real count. `pendingFrames_` carries time not yet rendered from
 * one call to the next, and `framesWritten_` counts what the final header must state.
 */
#include "app/LoopbackRecording.h"

#include <cmath>
#include <cstring>

#include "engine/audio/openal/OpenAlAudioBackend.h"
#include "engine/core/Engine.h"

namespace orbel {

namespace {

constexpr int kRate = eng::OpenAlAudioBackend::kLoopbackFrequency;
constexpr int kChannels = eng::OpenAlAudioBackend::kLoopbackChannels;

// Shifts put the low byte first, as WAV requires, whatever the machine's own byte order.
void Put32(std::ofstream& out, std::uint32_t v) {
  const char bytes[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                         static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
  out.write(bytes, 4);
}
void Put16(std::ofstream& out, std::uint16_t v) {
  const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
  out.write(bytes, 2);
}

/// A canonical WAV header for 32-bit float samples (encoding 3).
void WriteHeader(std::ofstream& out, std::uint32_t frames) {
  // A frame holds one 4-byte sample per channel: in stereo, 100 frames take 800 bytes.
  const std::uint32_t dataBytes = frames * kChannels * 4;
  out.write("RIFF", 4);
  // Counts all that follows this field: 4 bytes for "WAVE", 24 for the format chunk and 8 for the
  // data chunk's heading make 36.
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 3);
  Put16(out, kChannels);
  Put32(out, kRate);
  Put32(out, kRate * kChannels * 4);
  Put16(out, kChannels * 4);
  Put16(out, 32);
  out.write("data", 4);
  Put32(out, dataBytes);
}

}  // namespace

LoopbackRecording::LoopbackRecording(eng::Engine& engine, eng::OpenAlAudioBackend& backend)
    : engine_(engine), backend_(backend) {}

LoopbackRecording::~LoopbackRecording() {
  Finish();
}

bool LoopbackRecording::Open(const std::string& path, std::string* error) {
  file_.open(path, std::ios::binary | std::ios::trunc);
  if (!file_) {
    if (error != nullptr)
      *error = path + ": " + std::strerror(errno);
    return false;
  }
  // Reserves the header's 44 bytes, so the samples start at the right offset and Finish can
  // overwrite it in place.
  WriteHeader(file_, 0);
  return static_cast<bool>(file_);
}

void LoopbackRecording::EndFrame() {
  if (!file_.is_open())
    return;
  // Whole frames only; the remainder carries over, so the file's length follows game time.
  pendingFrames_ += static_cast<double>(engine_.time().unscaledDeltaTime()) * kRate;
  const int frames = static_cast<int>(std::floor(pendingFrames_));
  if (frames <= 0)
    return;
  // With 735.6 frames pending, 735 are rendered now and 0.6 waits for the next call.
  pendingFrames_ -= frames;
  buffer_.assign(static_cast<std::size_t>(frames) * kChannels, 0.0f);
  if (!backend_.Render(buffer_.data(), frames))
    return;
  file_.write(reinterpret_cast<const char*>(buffer_.data()),
              static_cast<std::streamsize>(buffer_.size() * sizeof(float)));
  framesWritten_ += static_cast<std::uint32_t>(frames);
}

void LoopbackRecording::Finish() {
  // Lets the destructor call this again after an explicit Finish, or when no file was ever opened.
  if (!file_.is_open())
    return;
  file_.seekp(0);
  WriteHeader(file_, framesWritten_);
  file_.close();
}

}  // namespace orbel
