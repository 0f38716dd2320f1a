#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdFormat.h"
#include "ads/TestAdNetworkConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

namespace orbel {

template <class T>
class ServiceInstance;

class TestAdNetwork;

/// The ad mediation package the game talks to directly: consent, initialisation, interstitials,
/// rewarded videos, banners, a debug switch and an on-screen debug writer. It stands in for a
/// mobile mediation SDK; behind it a local test ad network fills and shows adverts as its
/// config says. One per program: the first one lives on an object that survives scene loads,
/// and any later one removes itself (only itself, not the object it sits on).
///
/// Callbacks arrive on the frame thread, from the package's own per-frame step, never from
/// inside the call that asked for the advert. The package runs on real time, so adverts load
/// and close while the game time is frozen.
class AdMediation : public eng::Component, public eng::Inspectable {
 public:
  enum class BannerPosition { kTop, kBottom };
  enum class BannerType { kBanner, kSmartBanner, kAdaptive };

  /// Lines the on-screen debug writer keeps (older ones scroll away).
  static constexpr std::size_t kDebugLineLimit = 12;
  /// The network's config file in the data folder.
  static constexpr const char* kConfigPath = "ads/test-network.json";

  AdMediation();
  ~AdMediation() override;

  /// The package: the recorded one, else one found among the scene objects, else a new one on
  /// a persistent object named "AdMediation".
  static AdMediation& Instance();

  void SetUserConsent(bool granted);
  bool UserConsentWasSet() const;
  /// The consent given last (false before any).
  bool UserConsent() const { return consent_; }
  /// Starts the networks; repeated calls do nothing more.
  void Initialize();
  bool IsInitialized() const;

  bool IsInterstitialAvailable() const;
  /// Shows an interstitial; `onClosed` gets the advertiser's name when it closes. Without an
  /// available interstitial nothing happens and `onClosed` never runs.
  void ShowInterstitial(std::function<void(const std::string& advertiser)> onClosed);

  bool IsRewardVideoAvailable() const;
  /// Shows a rewarded video; `onComplete` gets true when it was watched to the end. Without an
  /// available video nothing happens and `onComplete` never runs.
  void ShowRewardVideo(std::function<void(bool completed)> onComplete);

  /// Wants a banner at `position`; it appears once the package is initialised and a banner has
  /// loaded, and stays until `HideBanner`.
  void ShowBanner(BannerPosition position, BannerType type);
  void HideBanner();
  bool IsBannerShowing() const;
  BannerPosition bannerPosition() const { return bannerPosition_; }
  BannerType bannerType() const { return bannerType_; }

  /// An interstitial or rewarded video is on screen.
  bool IsShowing() const;
  /// What is on screen (interstitial or rewarded video), if anything.
  std::optional<AdFormat> showingFormat() const;
  /// The player closes the advert on screen early: an interstitial reports closed, a rewarded
  /// video reports not completed.
  void CloseShowingAd();

  /// The package's debug switch.
  bool IsDebug() const;
  void SetDebug(bool on);
  /// Writes a line to the package's on-screen debug writer.
  void ScreenWriteLine(const std::string& line);
  /// The writer's lines, oldest first, at most `kDebugLineLimit`.
  const std::deque<std::string>& debugLines() const { return debugLines_; }

  /// Replaces the test network's config (see `TestAdNetwork::SetConfig`).
  void SetNetworkConfig(TestAdNetworkConfig config);
  const TestAdNetworkConfig& networkConfig() const;
  /// Why the config file was refused ("<file>: <what was expected>"), or empty when it was
  /// read or absent.
  const std::string& configError() const { return configError_; }

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void LoadConfigFile();

  friend class ServiceInstance<AdMediation>;
  static eng::Ref<AdMediation> instance_;

  std::unique_ptr<TestAdNetwork> network_;
  // The network's own draws, so that advert fills never shift the game's random sequence.
  eng::Random random_{1};
  bool removed_ = false;  // a second package, on its way out
  bool consentSet_ = false;
  bool consent_ = false;
  bool initialized_ = false;
  bool debug_ = false;
  BannerPosition bannerPosition_ = BannerPosition::kBottom;
  BannerType bannerType_ = BannerType::kBanner;
  std::deque<std::string> debugLines_;
  std::string configError_;
};

}  // namespace orbel
