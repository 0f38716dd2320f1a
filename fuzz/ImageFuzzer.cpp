// The built-in image decoder (binary PPM, uncompressed TGA) that tools and headless runs use.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/render/BuiltInImageDecoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orbel::fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  std::string error;
  const auto texture = eng::DecodeBuiltInImage(bytes, &error);
  if (texture) {
    ORBEL_FUZZ_CHECK(texture->width() > 0 && texture->height() > 0, "decoded to an empty image");
    ORBEL_FUZZ_CHECK(texture->pixels().size() == static_cast<std::size_t>(texture->width()) *
                                                     static_cast<std::size_t>(texture->height()) *
                                                     4,
                     "the pixels do not fill the image");
  } else {
    ORBEL_FUZZ_CHECK(!error.empty(), "an image is refused without a reason");
  }
  return 0;
}
