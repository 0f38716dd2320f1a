// The Ogg Vorbis decoder: the music and voices in assets/sounds.

#include <string>

#include "FuzzSupport.h"
#include "engine/audio/VorbisDecoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orbel::fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eng::DecodedAudio audio;
  std::string error;
  if (eng::VorbisDecoder::Decode(orbel::fuzz::AsBytes(data, size), audio, error)) {
    // What AudioClip and the back ends take for granted.
    ORBEL_FUZZ_CHECK(audio.channels == 1 || audio.channels == 2, "decoded to 0 or 3+ channels");
    ORBEL_FUZZ_CHECK(audio.frequency > 0, "decoded to a sample rate of 0 or less");
    ORBEL_FUZZ_CHECK(audio.samples.size() % static_cast<std::size_t>(audio.channels) == 0,
                     "decoded to a partial frame");
  } else {
    ORBEL_FUZZ_CHECK(!error.empty(), "a file is refused without a reason");
  }
  return 0;
}
