#pragma once

namespace orbel {

/// The kinds of advert the mediation package and its networks deal in.
enum class AdFormat { kBanner, kInterstitial, kRewardedVideo };

/// "Banner", "Interstitial" or "RewardedVideo", for debug lines.
inline const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::kBanner:
      return "Banner";
    case AdFormat::kInterstitial:
      return "Interstitial";
    case AdFormat::kRewardedVideo:
      return "RewardedVideo";
  }
  return "Unknown";
}

}  // namespace orbel
