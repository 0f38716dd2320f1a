/*
 * Supplies the neutral behaviour that concrete providers override: nothing is ever ready, shown or
 * hidden. The facade is expected to call SetSettings before Init, and Init only records that it
 * ran.
 */
#include "ads/AdsProvider.h"

#include <utility>

#include "ads/AdsSettings.h"
#include "engine/core/GameObject.h"
#include "game/InspectRef.h"

namespace orbel {

const char* AdsProvider::AdTypeName(AdType type) {
  switch (type) {
    case AdType::banner:
      return "banner";
    case AdType::interstitial:
      return "interstitial";
    case AdType::skipablevideo:
      return "skipablevideo";
    case AdType::unskipablevideo:
      return "unskipablevideo";
  }
  return "unknown";
}

void AdsProvider::Init() {
  inited = true;
}

// Initialises on first use if Init hasn't run yet. The callback is dropped uncalled, so an
// override that shows adverts has to report the result itself.
void AdsProvider::ShowAd(AdType /*type*/, std::function<void(bool)> /*onFinish*/) {
  if (!inited)
    Init();
}

void AdsProvider::HideAd(AdType /*type*/) {}

bool AdsProvider::IsAdReady(AdType /*type*/) {
  return false;
}

bool AdsProvider::IsBannerShowing() {
  return false;
}

void AdsProvider::HideBanner() {}

void AdsProvider::SetSettings(eng::Ref<AdsSettings> settings) {
  adsSettings = std::move(settings);
}

void AdsProvider::Inspect(eng::FieldSink& sink) const {
  sink.Field("provider", provider);
  sink.Field("update", static_cast<bool>(update));
  sink.Field("chance", chance);
  sink.Field("onOdd", onOdd);
  sink.Field("onEven", onEven);
  sink.Field("inited", inited);
  sink.Reference("adsSettings", InspectTarget(adsSettings));
}

}  // namespace orbel
