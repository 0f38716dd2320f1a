// The advert settings document: XML of META elements, downloaded or kept in the data folder.

#include <string>

#include "FuzzSupport.h"
#include "ads/AdsSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orbel::fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(orbel::fuzz::AsText(data, size));
  std::string error;
  const auto parsed = orbel::AdsSettings::ParseMetaChecked(text, &error);
  ORBEL_FUZZ_CHECK(parsed.has_value() || !error.empty(), "a document is refused without a reason");
  if (parsed) {
    // Every value is read through GetValue's parsers by the game.
    for (const auto& [key, value] : *parsed) {
      ORBEL_FUZZ_CHECK(!value.empty(), "an empty value is kept");
      (void)orbel::AdsSettings::ParseInt(value);
      (void)orbel::AdsSettings::ParseFloat(value);
    }
  }
  return 0;
}
