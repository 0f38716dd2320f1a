#pragma once

#include <array>
#include <functional>
#include <optional>

#include "ads/AdFormat.h"
#include "ads/TestAdNetworkConfig.h"

namespace eng {
class Random;
}

namespace orbel {

/// A local ad network that fills and shows adverts as its config says, with no servers. Each
/// advert kind has one slot: once the network is started a slot loads after the load latency
/// (filling with the kind's fill rate, else trying again after another latency); showing an
/// interstitial or video consumes its advert and starts loading the next. A shown advert stays
/// up for the display time and then closes by itself. All time is real time, fed in by `Step`,
/// so adverts load and close while the game time is frozen.
class TestAdNetwork {
 public:
  /// Called when a shown interstitial or video closes; `completed` is true when it ran to its
  /// end (a rewarded video only when the config lets videos complete).
  using ClosedCallback = std::function<void(bool completed)>;

  explicit TestAdNetwork(TestAdNetworkConfig config = {});

  /// Replaces the config. Adverts loaded or loading are dropped and, once started, every slot
  /// loads again under the new config; an advert on screen stays up for its own time.
  void SetConfig(TestAdNetworkConfig config);
  const TestAdNetworkConfig& config() const { return config_; }

  /// Starts loading every kind; repeated calls do nothing more.
  void Start();
  bool started() const { return started_; }

  bool IsLoaded(AdFormat format) const;

  /// Shows the loaded interstitial or video. False (and nothing happens) when none is loaded,
  /// when another one is on screen or for banners (see `ShowBanner`).
  bool Show(AdFormat format, ClosedCallback onClosed);
  /// The player closes the advert on screen before its end: it closes now, not completed.
  void CloseShowing();
  bool IsShowing() const { return showing_.has_value(); }
  /// The kind on screen, if any.
  std::optional<AdFormat> showing() const { return showing_; }

  /// Wants a banner on screen: it appears as soon as one is loaded and stays until hidden.
  void ShowBanner();
  void HideBanner();
  bool IsBannerShowing() const { return bannerWanted_ && IsLoaded(AdFormat::kBanner); }

  /// Advances loads and the advert on screen by `unscaledDelta` [seconds]; close callbacks run
  /// from here, after the network's own state is settled.
  void Step(float unscaledDelta, eng::Random& random);

 private:
  struct Slot {
    bool loaded = false;
    bool loading = false;
    float timer = 0.0f;  // [seconds] until the load attempt ends
  };

  Slot& SlotOf(AdFormat format) { return slots_[static_cast<int>(format)]; }
  const Slot& SlotOf(AdFormat format) const { return slots_[static_cast<int>(format)]; }
  void BeginLoad(AdFormat format);
  void Close(bool completed);

  TestAdNetworkConfig config_;
  bool started_ = false;
  std::array<Slot, 3> slots_{};
  std::optional<AdFormat> showing_;
  float showTimer_ = 0.0f;  // [seconds] left on screen
  ClosedCallback onClosed_;
  bool bannerWanted_ = false;
};

}  // namespace orbel
