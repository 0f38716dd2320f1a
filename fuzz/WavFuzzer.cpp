// The WAV decoder: sound files in assets/sounds and any a player drops in.

#include <string>

#include "DecoderChecks.h"
#include "engine/audio/WavDecoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orbel::fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eng::DecodedAudio audio;
  std::string error;
  const bool decoded = eng::WavDecoder::Decode(orbel::fuzz::AsBytes(data, size), audio, error);
  orbel::fuzz::CheckDecodedAudio(decoded, audio, error);
  return 0;
}
