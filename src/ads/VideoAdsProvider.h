#pragma once

#include <functional>
#include <string>

#include "ads/AdsProvider.h"

namespace orbel {

/// The facade's provider for the video ad network: skippable videos from the default
/// placement and rewarded (unskippable) videos from the rewarded placement. Banners and
/// interstitials it leaves to the other providers.
class VideoAdsProvider : public AdsProvider {
 public:
  /// Placement of skippable videos ("UADEFAULTZONE" in the settings).
  std::string videoAdsDefaultZone = "video";
  /// Placement of rewarded videos ("UAREWARDEDZONE" in the settings).
  std::string videoAdsRewardedZone = "rewardedVideo";
  /// Callback of the current rewarded video: true when it was watched to the end.
  std::function<void(bool)> onVideoFinished;
  /// A video is on screen.
  bool showing = false;

  void Init() override;
  void ShowAd(AdType type, std::function<void(bool)> onFinish) override;
  bool IsAdReady(AdType type) override;

  /// The rewarded video ran to its end.
  void VideoFinished();
  /// The video ended without earning anything: skipped, a skippable video's end, or a show
  /// that failed.
  void BannerClosed();

  void Inspect(eng::FieldSink& sink) const override;

 private:
  void Report(bool completed);
};

}  // namespace orbel
