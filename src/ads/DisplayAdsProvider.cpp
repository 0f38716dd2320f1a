/*
 * Serves banners, interstitials and rewarded videos from DisplayAdNetwork through the common
 * provider interface. Init reads the settings, requests the formats and installs Reload as the
 * update callback. When a full-screen advert fails or closes, its handler sets a request flag, and
 * Reload later turns that flag into a new request. ShowAd keeps the caller's callback in onFinish,
 * which the close and reward handlers call with the result. Both full-screen formats share
 * onFinish and showing, so only one of them runs at a time.
 */
#include "ads/DisplayAdsProvider.h"

#include <utility>

#include "ads/AdsController.h"
#include "ads/AdsSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace orbel {

namespace {

using Network = DisplayAdNetwork;

void DebugLine(const std::string& line) {
  if (AdsController::debugLogs)
    eng::log::Info("[DisplayAdsProvider] {}", line);
}

}  // namespace

// The settings are read before the requests because the identifiers, banner size and banner
// position are used when the adverts are created; changing them afterwards does not alter an
// existing banner view.
void DisplayAdsProvider::Init() {
  if (const AdsSettings* settings = adsSettings.get()) {
    bannerId = settings->GetValue("ADMOBBANNERID", bannerId);
    interstitialId = settings->GetValue("ADMOBINTERSTITIALID", interstitialId);
    rewardedVideoId = settings->GetValue("ADMOBREWARDEDVIDEOID", rewardedVideoId);
    bannerAtTop = settings->GetValue("BANNERATTOP", bannerAtTop);
    smartBanner = settings->GetValue("SMARTBANNER", smartBanner);
    // The key starts with the object's name, so an object named "Foo" reads "FooCHANCE". Renaming
    // the object in the scene therefore changes which setting applies.
    chance = settings->GetValue(gameObject().name() + "CHANCE", chance);
  }
  if (useBanner)
    RequestBanner();
  RequestInterstitial();
  RequestRewardedVideo();
  // Set, not added: a second Init must not make reloads run twice a frame.
  eng::Ref<DisplayAdsProvider> self(this);
  // The callback holds a Ref and tests it before use, so a call after this provider is gone does
  // nothing.
  update = [self] {
    if (self)
      self->Reload();
  };
  inited = true;
}

void DisplayAdsProvider::RequestBanner() {
  if (bannerView)
    bannerView->Destroy();
  bannerView = Network::Instance().CreateBannerView(
      bannerId, smartBanner ? Network::AdSize::kSmartBanner : Network::AdSize::kBanner,
      bannerAtTop ? Network::AdPosition::kTop : Network::AdPosition::kBottom);
  eng::Ref<DisplayAdsProvider> self(this);
  // The handlers are attached before LoadAd, so a result that arrives at once still reaches them.
  bannerView->OnAdLoaded = [self] {
    if (!self)
      return;
    self->bannerLoaded = true;
    // ShowAd may have asked for the banner before it finished loading; the remembered wish is
    // carried out here.
    if (self->shouldShowBanner && self->bannerView)
      self->bannerView->Show();
  };
  bannerView->OnAdFailedToLoad = [self](const std::string& message) {
    DebugLine("Banner failed to load: " + message);
    if (self)
      self->bannerLoaded = false;
  };
  bannerView->OnAdClosed = [self] {
    if (self)
      self->bannerLoaded = false;
  };
  bannerView->LoadAd(Network::AdRequest{});
  // A new banner starts hidden. It appears through ShowAd, or through OnAdLoaded when
  // shouldShowBanner is already set.
  bannerView->Hide();
}

void DisplayAdsProvider::RequestInterstitial() {
  // Cleared first, so Reload does not ask again on the next frame while this load is running; a
  // failure sets it again.
  requestInterstitial = false;
  if (interstitial)
    interstitial->Destroy();
  interstitial = Network::Instance().CreateInterstitial(interstitialId);
  eng::Ref<DisplayAdsProvider> self(this);
  interstitial->OnAdFailedToLoad = [self](const std::string& message) {
    DebugLine("Interstitial failed to load: " + message);
    if (!self)
      return;
    self->requestInterstitial = true;
    self->requestInterstitialTimer = kReloadDelay;
  };
  // An interstitial has no reward to miss, so closing it always reports true.
  interstitial->OnAdClosed = [self] {
    if (!self)
      return;
    self->showing = false;
    self->requestInterstitial = true;
    if (self->onFinish)
      self->onFinish(true);
  };
  interstitial->LoadAd(Network::AdRequest{});
}

void DisplayAdsProvider::RequestRewardedVideo() {
  requestRewardedVideo = false;
  // This object is obtained from the network, not created here, so there is no earlier one to
  // destroy first, and OnDestroy leaves it alone.
  rewardBasedVideo = Network::Instance().RewardBasedVideo();
  eng::Ref<DisplayAdsProvider> self(this);
  rewardBasedVideo->OnAdFailedToLoad = [self](const std::string& message) {
    DebugLine("Rewarded video failed to load: " + message);
    if (!self)
      return;
    self->requestRewardedVideo = true;
    self->requestRewardedVideoTimer = kReloadDelay;
  };
  // Reward and close both end a video, and waitingForAdEnd lets just one of them report. With the
  // reward first, onFinish gets true and the later close stays silent; with the close first, it
  // gets false and a late reward is ignored. showing stays set until the close in both cases.
  rewardBasedVideo->OnAdRewarded = [self](const Network::Reward& /*reward*/) {
    if (!self || !self->waitingForAdEnd)
      return;
    self->waitingForAdEnd = false;
    if (self->onFinish)
      self->onFinish(true);
  };
  rewardBasedVideo->OnAdClosed = [self] {
    if (!self)
      return;
    self->showing = false;
    self->requestRewardedVideo = true;
    if (self->waitingForAdEnd) {
      // Closed before the reward came.
      self->waitingForAdEnd = false;
      if (self->onFinish)
        self->onFinish(false);
    }
  };
  rewardBasedVideo->LoadAd(Network::AdRequest{}, rewardedVideoId);
}

// Counts each pending request down on its own timer. After a failure the timer is 2.0, so with
// frames of 0.5 seconds it goes 1.5, 1.0, 0.5, 0.0 and the fourth call sends the request. The
// request method clears the flag, which stops the countdown.
void DisplayAdsProvider::Reload() {
  const float dt = engine().time().deltaTime();
  if (requestInterstitial) {
    requestInterstitialTimer -= dt;
    if (requestInterstitialTimer <= 0.0f)
      RequestInterstitial();
  }
  if (requestRewardedVideo) {
    requestRewardedVideoTimer -= dt;
    if (requestRewardedVideoTimer <= 0.0f)
      RequestRewardedVideo();
  }
}

void DisplayAdsProvider::ShowAd(AdType type, std::function<void(bool)> finish) {
  if (!inited) {
    Init();
    if (type == AdType::skipablevideo || !inited)
      return;
  } else if (type == AdType::skipablevideo) {
    return;  // this network has no skippable videos
  }
  if (type == AdType::banner) {
    // Recorded even when there is no view yet, so that a banner loaded later knows it is wanted.
    shouldShowBanner = true;
    if (bannerView)
      bannerView->Show();
  }
  // Leaving here keeps the running advert's onFinish and waitingForAdEnd from being replaced by
  // those of a second request.
  if (showing)
    return;
  waitingForAdEnd = true;
  onFinish = std::move(finish);
  if (type == AdType::unskipablevideo) {
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
      // Set before Show, so that a close reported during that call is not overwritten afterwards.
      showing = true;
      rewardBasedVideo->Show();
    }
  } else if (type == AdType::interstitial) {
    if (interstitial && interstitial->IsLoaded()) {
      showing = true;
      interstitial->Show();
    }
  }
}

void DisplayAdsProvider::HideAd(AdType type) {
  if (type == AdType::banner)
    HideBanner();
}

bool DisplayAdsProvider::IsAdReady(AdType type) {
  // While a full-screen advert is up nothing counts as ready, not even a loaded banner.
  if (showing)
    return false;
  switch (type) {
    case AdType::banner:
      return bannerLoaded;
    case AdType::interstitial:
      return interstitial && interstitial->IsLoaded();
    case AdType::unskipablevideo:
      return rewardBasedVideo && rewardBasedVideo->IsLoaded();
    case AdType::skipablevideo:
      return false;
  }
  return false;
}

// Answers whether the banner is wanted, not whether it is visible: it is already true while the
// banner is still loading.
bool DisplayAdsProvider::IsBannerShowing() {
  return shouldShowBanner;
}

void DisplayAdsProvider::HideBanner() {
  shouldShowBanner = false;
  if (bannerView)
    bannerView->Hide();
}

void DisplayAdsProvider::OnDestroy() {
  // The views belong to this provider; none may stay on screen without it.
  if (bannerView)
    bannerView->Destroy();
  if (interstitial)
    interstitial->Destroy();
}

void DisplayAdsProvider::Inspect(eng::FieldSink& sink) const {
  AdsProvider::Inspect(sink);
  sink.Field("bannerId", bannerId);
  sink.Field("interstitialId", interstitialId);
  sink.Field("rewardedVideoId", rewardedVideoId);
  // Handles and the callback are reported only as present or absent.
  sink.Field("bannerView", bannerView != nullptr);
  sink.Field("interstitial", interstitial != nullptr);
  sink.Field("rewardBasedVideo", rewardBasedVideo != nullptr);
  sink.Field("onFinish", static_cast<bool>(onFinish));
  sink.Field("showing", showing);
  sink.Field("bannerLoaded", bannerLoaded);
  sink.Field("requestInterstitial", requestInterstitial);
  sink.Field("requestRewardedVideo", requestRewardedVideo);
  sink.Field("shouldShowBanner", shouldShowBanner);
  sink.Field("bannerAtTop", bannerAtTop);
  sink.Field("smartBanner", smartBanner);
  sink.Field("useBanner", useBanner);
  sink.Field("requestInterstitialTimer", requestInterstitialTimer);
  sink.Field("requestRewardedVideoTimer", requestRewardedVideoTimer);
  sink.Field("waitingForAdEnd", waitingForAdEnd);
}

}  // namespace orbel
