#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/AdsProvider.h"
#include "ads/DisplayAdNetwork.h"

namespace orbel {

/// The facade's provider for the banner/interstitial ad network: a banner, interstitials and
/// rewarded videos (no skippable videos). Full-screen adverts that fail to load, and every one
/// that has closed, are loaded again after `kReloadDelay` seconds of game time, so no reload
/// happens while the game is frozen.
class DisplayAdsProvider : public AdsProvider {
 public:
  /// [seconds, game time] wait before a pending reload.
  static constexpr float kReloadDelay = 2.0f;

  /// Ad unit identifiers of the three formats; the settings' "ADMOBBANNERID",
  /// "ADMOBINTERSTITIALID" and "ADMOBREWARDEDVIDEOID" replace them. The defaults name the
  /// local test network's units.
  std::string bannerId = "test-banner";
  std::string interstitialId = "test-interstitial";
  std::string rewardedVideoId = "test-rewarded-video";
  std::shared_ptr<DisplayAdNetwork::BannerView> bannerView;
  std::shared_ptr<DisplayAdNetwork::InterstitialAd> interstitial;
  std::shared_ptr<DisplayAdNetwork::RewardBasedVideoAd> rewardBasedVideo;
  /// Callback of the current interstitial or rewarded video.
  std::function<void(bool)> onFinish;
  /// An interstitial or rewarded video is on screen.
  bool showing = false;
  /// The banner has loaded and not closed.
  bool bannerLoaded = false;
  bool requestInterstitial = false;
  bool requestRewardedVideo = false;
  /// The banner is wanted on screen.
  bool shouldShowBanner = false;
  /// Banner at the top, else at the bottom ("BANNERATTOP").
  bool bannerAtTop = false;
  /// Full-width adaptive banner, else the standard size ("SMARTBANNER").
  bool smartBanner = false;
  /// Request a banner at all.
  bool useBanner = true;
  /// [seconds, game time] until the pending reload.
  float requestInterstitialTimer = kReloadDelay;
  float requestRewardedVideoTimer = kReloadDelay;
  /// A result is still owed to `onFinish`.
  bool waitingForAdEnd = false;

  void Init() override;
  void ShowAd(AdType type, std::function<void(bool)> onFinish) override;
  void HideAd(AdType type) override;
  bool IsAdReady(AdType type) override;
  bool IsBannerShowing() override;
  void HideBanner() override;

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void OnDestroy() override;

 private:
  void RequestBanner();
  void RequestInterstitial();
  void RequestRewardedVideo();
  void Reload();
};

}  // namespace orbel
