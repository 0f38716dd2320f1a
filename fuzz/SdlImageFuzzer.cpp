// The window program's image decoder (SDL_image): the game's pictures and the downloaded
// promotion image. It needs no window.

#include <cstdint>
#include <string>
#include <vector>

#include "DecoderChecks.h"
#include "engine/platform/sdl/SdlImageDecoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orbel::fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  std::string error;
  orbel::fuzz::CheckDecodedPicture(eng::SdlImageDecoder()(bytes, &error), error);
  return 0;
}
