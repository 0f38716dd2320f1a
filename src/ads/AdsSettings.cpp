#include "ads/AdsSettings.h"

#include <cstddef>

namespace orbel {

namespace {

std::vector<int> AsInts(const std::vector<bool>& flags) {
  return std::vector<int>(flags.begin(), flags.end());
}

}  // namespace

void AdsSettings::Awake() {
  ready = false;
}

bool AdsSettings::ShouldShowTopBanner(int level) const {
  if (level >= 0 && static_cast<std::size_t>(level) < showTopBanner.size())
    return showTopBanner[static_cast<std::size_t>(level)];
  return true;
}

bool AdsSettings::ShouldShowInterstitial(int level) const {
  if (!showAdsOnLoad)
    return false;
  if (level >= 0 && static_cast<std::size_t>(level) < showAds.size())
    return showAds[static_cast<std::size_t>(level)];
  return true;
}

void AdsSettings::Inspect(eng::FieldSink& sink) const {
  sink.Field("ready", ready);
  sink.Field("showAds", AsInts(showAds));
  sink.Field("showTopBanner", AsInts(showTopBanner));
  sink.Field("showAdsOnLoad", showAdsOnLoad);
}

}  // namespace orbel
