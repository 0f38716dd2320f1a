#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace eng::test {

using Bytes = std::vector<std::uint8_t>;

// ---------------------------------------------------------------------------------------------
// WAV files built byte by byte, so each case shows exactly which field is wrong.

inline void PutU16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutU24(Bytes& b, std::uint32_t v) {
  PutU16(b, v);
  b.push_back(static_cast<std::uint8_t>(v >> 16));
}
inline void PutU32(Bytes& b, std::uint32_t v) {
  PutU16(b, v);
  PutU16(b, v >> 16);
}
// Byte by byte: g++ 12 warns falsely about a range insert of a string literal here.
inline void PutId(Bytes& b, const char* id) {
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<std::uint8_t>(id[i]));
}

/// A chunk with its header; odd sizes get the pad byte unless `pad` is false.
inline Bytes Chunk(const char* id, const Bytes& body, bool pad = true) {
  Bytes b;
  PutId(b, id);
  PutU32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (pad && body.size() % 2 == 1)
    b.push_back(0);
  return b;
}

struct FmtFields {
  std::uint16_t encoding = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  int blockAlign = -1;            // -1: the right value
  std::uint16_t subEncoding = 1;  // for extensible
};

inline Bytes FmtChunk(const FmtFields& f) {
  Bytes body;
  const int align = f.blockAlign >= 0 ? f.blockAlign : f.channels * f.bits / 8;
  PutU16(body, f.encoding);
  PutU16(body, f.channels);
  PutU32(body, f.rate);
  PutU32(body, f.rate * static_cast<std::uint32_t>(align));
  PutU16(body, static_cast<std::uint32_t>(align));
  PutU16(body, f.bits);
  if (f.encoding == 0xFFFE) {
    PutU16(body, 22);                         // extension size
    PutU16(body, f.bits);                     // valid bits
    PutU32(body, f.channels == 2 ? 3u : 4u);  // channel mask
    PutU16(body, f.subEncoding);
    // Rest of the KSDATAFORMAT GUID.
    const std::uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                   0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    body.insert(body.end(), rest, rest + 14);
  }
  return Chunk("fmt ", body);
}

/// "RIFF" size "WAVE" followed by the chunks.
inline Bytes Riff(std::initializer_list<Bytes> chunks, const char* form = "WAVE") {
  Bytes inner;
  PutId(inner, form);
  for (const Bytes& c : chunks)
    inner.insert(inner.end(), c.begin(), c.end());
  Bytes b;
  PutId(b, "RIFF");
  PutU32(b, static_cast<std::uint32_t>(inner.size()));
  b.insert(b.end(), inner.begin(), inner.end());
  return b;
}

inline Bytes Pcm8(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values)
    b.push_back(static_cast<std::uint8_t>(v));
  return b;
}
inline Bytes Pcm16(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values)
    PutU16(b, static_cast<std::uint32_t>(v));
  return b;
}
inline Bytes Pcm24(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values)
    PutU24(b, static_cast<std::uint32_t>(v));
  return b;
}
inline Bytes Pcm32(std::initializer_list<std::int64_t> values) {
  Bytes b;
  for (std::int64_t v : values)
    PutU32(b, static_cast<std::uint32_t>(v));
  return b;
}
inline Bytes Float32(std::initializer_list<float> values) {
  Bytes b;
  for (float v : values) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    PutU32(b, bits);
  }
  return b;
}

/// A plain 16-bit mono WAV of `frames` silent frames.
inline Bytes SilentWav(int frames, std::uint32_t rate = 8000) {
  return Riff({FmtChunk({.rate = rate}), Chunk("data", Bytes(static_cast<size_t>(frames) * 2, 0))});
}

// ---------------------------------------------------------------------------------------------
// Files and folders.

using TempDir = eng::test::TempDir;

/// tests/data: from ORBEL_TEST_DATA under ctest, else found next to this file.
inline std::filesystem::path TestDataDir() {
  if (const char* env = std::getenv("ORBEL_TEST_DATA"); env != nullptr && *env != '\0')
    return env;
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data";
}

inline Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------------------------------------
// Clips and the log.

/// A silent mono clip of `seconds`, at a rate that makes the length exact.
inline std::shared_ptr<AudioClip> SilentClip(float seconds, const std::string& name = "tone") {
  constexpr int kRate = 1000;
  return AudioClip::FromSamples(
      name, std::vector<float>(static_cast<size_t>(seconds * kRate + 0.5f)), 1, kRate);
}

}  // namespace eng::test
