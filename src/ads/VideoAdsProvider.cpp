/*
 * Connects the advert facade to VideoAdNetwork by giving each of the two video types its own
 * placement. ShowAd picks the zone and wraps this object in callbacks, and the network later runs
 * one of them, which ends in Report. `showing` spans that whole time and blocks further requests.
 */
#include "ads/VideoAdsProvider.h"

#include <utility>

#include "ads/AdsSettings.h"
#include "ads/Logger.h"
#include "ads/VideoAdNetwork.h"
#include "engine/core/GameObject.h"

namespace orbel {

namespace {

void Log(const std::string& line) {
  Logger::Instance().Log(line);
}

}  // namespace

void VideoAdsProvider::Init() {
  // Without settings the zones and `chance` keep their current values. The chance key is built
  // from the object's name, so an object named "Video" reads "VideoCHANCE".
  if (const AdsSettings* settings = adsSettings.get()) {
    videoAdsDefaultZone = settings->GetValue("UADEFAULTZONE", videoAdsDefaultZone);
    videoAdsRewardedZone = settings->GetValue("UAREWARDEDZONE", videoAdsRewardedZone);
    chance = settings->GetValue(gameObject().name() + "CHANCE", chance);
  }
  VideoAdNetwork::Instance().Initialize();
  inited = true;
  Log("VideoAdsProvider inited");
}

void VideoAdsProvider::ShowAd(AdType type, std::function<void(bool)> onFinish) {
  if (!inited) {
    Init();
    if (!inited)
      return;
  }
  if (showing)
    return;
  VideoAdNetwork& network = VideoAdNetwork::Instance();
  // The outcome arrives in a later network step, when this provider may be gone, so each callback
  // tests the reference before using it.
  eng::Ref<VideoAdsProvider> self(this);
  VideoAdNetwork::ShowOptions options;
  std::string zone;
  if (type == AdType::unskipablevideo && network.IsReady(videoAdsRewardedZone)) {
    Log("Ready");
    // Only this branch stores onFinish. A skippable video, or a request that is not ready, returns
    // without keeping or calling it.
    onVideoFinished = std::move(onFinish);
    zone = videoAdsRewardedZone;
    options.onFinished = [self] {
      if (self)
        self->VideoFinished();
    };
  } else if (type == AdType::skipablevideo && network.IsReady(videoAdsDefaultZone)) {
    Log("Ready");
    zone = videoAdsDefaultZone;
    // Even when watched to the end, a skippable video reports false, because only the rewarded
    // zone leads to VideoFinished.
    options.onFinished = [self] {
      if (self)
        self->BannerClosed();
    };
  } else {
    Log("Not ready");
    return;
  }
  options.onSkipped = [self] {
    if (self)
      self->BannerClosed();
  };
  // Without this a failed show would leave `showing` set and the provider stuck for good.
  options.onFailed = options.onSkipped;
  network.Show(zone, std::move(options));
  // Setting this after Show is sound because the network queues even a failure, so Report cannot
  // have run yet.
  showing = true;
}

bool VideoAdsProvider::IsAdReady(AdType type) {
  if (showing)
    return false;
  switch (type) {
    case AdType::unskipablevideo:
      // Asking also starts the zone's first load once the network is initialised, so polling this
      // is enough to get a video ready.
      return VideoAdNetwork::Instance().IsReady(videoAdsRewardedZone);
    case AdType::skipablevideo:
      return VideoAdNetwork::Instance().IsReady(videoAdsDefaultZone);
    case AdType::banner:
    case AdType::interstitial:
      return false;
  }
  return false;
}

void VideoAdsProvider::VideoFinished() {
  Report(true);
}

void VideoAdsProvider::BannerClosed() {
  Report(false);
}

void VideoAdsProvider::Report(bool completed) {
  // Cleared before the callback runs, so the callback can request the next video itself.
  showing = false;
  // Each callback answers one video: a later skippable video must not run it again.
  if (std::function<void(bool)> callback = std::exchange(onVideoFinished, nullptr))
    callback(completed);
}

void VideoAdsProvider::Inspect(eng::FieldSink& sink) const {
  AdsProvider::Inspect(sink);
  sink.Field("videoAdsDefaultZone", videoAdsDefaultZone);
  sink.Field("videoAdsRewardedZone", videoAdsRewardedZone);
  sink.Field("onVideoFinished", static_cast<bool>(onVideoFinished));
  sink.Field("showing", showing);
}

}  // namespace orbel
