// The local test ad network's config: ads/test-network.json from the data folder.

#include <cmath>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ads/TestAdNetworkConfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orbel::fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  std::vector<std::string> warnings;
  const auto config =
      orbel::TestAdNetworkConfig::FromJson(orbel::fuzz::AsText(data, size), error, &warnings);
  ORBEL_FUZZ_CHECK(config.has_value() || !error.empty(), "a config is refused without a reason");
  if (config) {
    // The network trusts these ranges: a value outside them must have been refused.
    for (const float rate :
         {config->bannerFillRate, config->interstitialFillRate, config->rewardedFillRate})
      ORBEL_FUZZ_CHECK(rate >= 0.0f && rate <= 1.0f, "a fill rate outside [0, 1] is accepted");
    ORBEL_FUZZ_CHECK(std::isfinite(config->loadLatency) && config->loadLatency >= 0.0f,
                     "a negative or endless load latency is accepted");
    ORBEL_FUZZ_CHECK(std::isfinite(config->displaySeconds) && config->displaySeconds >= 0.0f,
                     "a negative or endless display time is accepted");
  }
  return 0;
}
