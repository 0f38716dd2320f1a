// The video ad network's settings: VideoAdsSettings.json from the data folder.

#include <string>

#include "FuzzSupport.h"
#include "ads/VideoAdsSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orbel::fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto settings = orbel::VideoAdsSettings::FromJson(orbel::fuzz::AsText(data, size), error);
  ORBEL_FUZZ_CHECK(settings.has_value() || !error.empty(), "settings refused without a reason");
  return 0;
}
