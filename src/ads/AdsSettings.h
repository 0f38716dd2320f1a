#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"

namespace orbel {

/// The advertising settings the facade waits for at start-up. This holds the readiness flag and
/// the per-scene switches; loading the settings document fills them in.
class AdsSettings : public eng::Component, public eng::Inspectable {
 public:
  /// A settings document has been applied; the facade starts its providers once it is set.
  bool ready = false;
  /// Per scene build index: show an interstitial when that scene loads.
  std::vector<bool> showAds;
  /// Per scene build index: show the top banner in that scene.
  std::vector<bool> showTopBanner;
  /// Master switch for interstitials on scene load.
  bool showAdsOnLoad = true;

  /// `showTopBanner[level]` for a listed scene, else true.
  bool ShouldShowTopBanner(int level) const;
  /// False while `showAdsOnLoad` is off; else `showAds[level]` for a listed scene, else true.
  bool ShouldShowInterstitial(int level) const;

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  /// Nothing has been applied to a new component, whatever the scene set.
  void Awake() override;
};

}  // namespace orbel
