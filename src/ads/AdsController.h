#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ads/AdsProvider.h"
#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace orbel {

class AdsSettings;

/// The facade game code asks for adverts. It waits for the advertising settings, initialises
/// its providers and hands each request to one of them: first by a parity-and-chance pick,
/// else to the first ready provider in list order. The first facade lives for the whole run;
/// one in a later scene removes itself.
class AdsController : public eng::Component, public eng::Inspectable {
 public:
  /// [seconds, real time] longest wait for the settings before the providers start anyway.
  static constexpr float kSettingsWait = 30.0f;
  /// [0, 1] below this draw a large banner is an interstitial, when one is ready.
  static constexpr float kInterstitialShare = 0.3f;

  /// Extra debug output of the advertising layer.
  static bool debugLogs;
  /// The one facade (empty once it is destroyed).
  static eng::Ref<AdsController> instance;

  /// The providers, in priority order.
  std::vector<eng::Ref<AdsProvider>> providers;
  eng::Ref<AdsSettings> adsSettings;
  /// The providers are initialised.
  bool ready = false;
  /// Runs when a rewarded video earns its reward.
  std::function<void()> onVideoFinished;
  /// Adverts handed to a provider so far.
  std::int32_t count = 0;
  /// A top banner is wanted as soon as one is ready.
  bool shouldShowBanner = false;

  ~AdsController() override;

  /// The facade, created on an object named "AdsController" when there is none.
  static AdsController& Instance();

  /// Picks a provider and shows an advert of `type`; `onFinish` gets whether it completed.
  void ShowAd(AdsProvider::AdType type, std::function<void(bool)> onFinish = nullptr);
  bool IsAdReady(AdsProvider::AdType type);
  bool IsBannerShowing();
  void HideBanner();
  void ShowTopBanner();
  /// A full-screen advert: an interstitial or a skippable video (`useOwnAds` is not used).
  void TryToShowLargeBanner(bool useOwnAds);
  /// A rewarded video that runs `onVideoFinished` when it earns its reward.
  void TryToShowVideoBanner();
  void TryToShowVideoBannerSkippable(bool useOwnAds);
  /// The per-scene banner and interstitial switches for build index `level`.
  void OnLevelWasLoaded2(int level);

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  eng::Sequence WaitForSettingsAndInit();
  void LogLine(const std::string& line);
  bool removed_ = false;  // a second facade, on its way out
};

}  // namespace orbel
