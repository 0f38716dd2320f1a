#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdFormat.h"
#include "ads/TestAdNetworkConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

namespace orbel {

template <class T>
class ServiceInstance;

/// The banner/interstitial ad network client: banner views, interstitials and the one
/// rewarded-video object, each loaded with an ad request and reporting what happens to it
/// through its event handlers. It is a local test network, like the test mode of a real ad
/// SDK: a load ends after the config's latency, filled with the format's fill rate or failed
/// with "No fill"; a shown advert stays up for the display time and closes by itself (a
/// rewarded video earns its reward first when the config lets videos complete). Nothing is
/// retried here: the caller decides when to load again.
///
/// Every event arrives from the client's own per-frame step on the frame thread, never from
/// inside the call that caused it. The client runs on real time, so adverts load and close
/// while the game time is frozen. One per program, on an object that survives scene loads.
class DisplayAdNetwork : public eng::Component, public eng::Inspectable {
 public:
  /// The client's config file in the data folder (the format of `TestAdNetworkConfig`).
  static constexpr const char* kConfigPath = "ads/display-network.json";
  /// The message of a load that did not fill.
  static constexpr const char* kNoFill = "No fill";
  /// The message of a load for an empty ad unit identifier.
  static constexpr const char* kNoAdUnit = "Missing ad unit id";

  /// What an advert is asked for with. Built empty: no keywords, no targeting.
  struct AdRequest {};
  enum class AdSize { kBanner, kSmartBanner };
  enum class AdPosition { kTop, kBottom };
  struct Reward {
    std::string type;
    double amount = 0.0;
  };

  /// What the three kinds share. One handler per event: subscribing again replaces the last
  /// one, so a caller that subscribes on every reload is still called once per event.
  class Ad : public std::enable_shared_from_this<Ad> {
   public:
    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    std::function<void()> OnAdLeavingApplication;

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    bool IsLoaded() const { return loaded_; }
    bool loading() const { return loading_; }
    bool destroyed() const { return destroyed_; }

   protected:
    Ad(DisplayAdNetwork& network, AdFormat format, std::string unitId);
    void BeginLoad();
    void MarkDestroyed();

    eng::Ref<DisplayAdNetwork> network_;
    AdFormat format_;
    std::string unitId_;
    bool loaded_ = false;
    bool loading_ = false;
    bool destroyed_ = false;
    float timer_ = 0.0f;  // [seconds] until the load ends

    friend class DisplayAdNetwork;
  };

  class BannerView : public Ad {
   public:
    BannerView(DisplayAdNetwork& network, std::string unitId, AdSize size, AdPosition position);
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    /// The player taps the banner: it opens, leaves the application and, once back, closes.
    void Click();
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool visible() const { return visible_; }
    /// Shown, loaded and not destroyed: what the player sees.
    bool onScreen() const { return visible_ && loaded_ && !destroyed_; }

   private:
    AdSize size_;
    AdPosition position_;
    bool visible_ = true;  // a new banner view shows itself once loaded, like a real one
  };

  class InterstitialAd : public Ad {
   public:
    InterstitialAd(DisplayAdNetwork& network, std::string unitId);
    void LoadAd(const AdRequest& request);
    /// Shows the loaded advert; ignored when none is loaded or another advert is on screen.
    void Show();
    void Destroy();
  };

  class RewardBasedVideoAd : public Ad {
   public:
    explicit RewardBasedVideoAd(DisplayAdNetwork& network);
    std::function<void()> OnAdStarted;
    std::function<void(const Reward& reward)> OnAdRewarded;
    void LoadAd(const AdRequest& request, const std::string& unitId);
    /// Shows the loaded video; ignored when none is loaded or another advert is on screen.
    void Show();
  };

  /// The reward a completed rewarded video earns.
  static constexpr const char* kRewardType = "Reward";
  static constexpr double kRewardAmount = 1.0;

  ~DisplayAdNetwork() override;

  /// The client: the recorded one, else one found among the scene objects, else a new one on a
  /// persistent object named "DisplayAdNetwork".
  static DisplayAdNetwork& Instance();

  std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                               AdPosition position);
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId);
  /// The one rewarded-video object.
  std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo();

  /// An interstitial or rewarded video is on screen.
  bool IsShowing() const;
  std::optional<AdFormat> showingFormat() const;
  /// The player closes the advert on screen before its end: it closes without a reward.
  void CloseShowingAd();

  void SetConfig(TestAdNetworkConfig config);
  const TestAdNetworkConfig& config() const { return config_; }
  /// Why the config file was refused ("<file>: <what was expected>"), or empty.
  const std::string& configError() const { return configError_; }

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  /// Queues `handler` of `ad` for the next step; dropped if the ad is destroyed by then.
  void Post(const std::shared_ptr<Ad>& ad, std::function<void(Ad&)> handler);
  void Track(const std::shared_ptr<Ad>& ad);
  bool BeginShow(Ad& ad);
  void CloseShowing(bool completed);
  void LoadConfigFile();

  friend class ServiceInstance<DisplayAdNetwork>;
  static eng::Ref<DisplayAdNetwork> instance_;

  TestAdNetworkConfig config_;
  std::string configError_;
  eng::Random random_{1};  // own draws, so fills never shift the game's random sequence
  bool removed_ = false;   // a second client, on its way out
  std::vector<std::weak_ptr<Ad>> ads_;
  std::shared_ptr<RewardBasedVideoAd> rewarded_;
  std::weak_ptr<Ad> showing_;
  float showTimer_ = 0.0f;  // [seconds] left on screen
  std::deque<std::function<void()>> events_;
};

}  // namespace orbel
