// The built-in image decoder (binary PPM, uncompressed TGA) that tools and headless runs use.

#include <cstdint>
#include <string>
#include <vector>

#include "DecoderChecks.h"
#include "engine/render/BuiltInImageDecoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orbel::fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  std::string error;
  orbel::fuzz::CheckDecodedPicture(eng::DecodeBuiltInImage(bytes, &error), error);
  return 0;
}
