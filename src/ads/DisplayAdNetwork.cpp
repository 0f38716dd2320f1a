/*
 * Simulates an advert network with timers, a random draw and one event queue. Adverts are created
 * through the client, which tracks them weakly and counts down their loads in Update. An
 * interstitial or rewarded video must then win the single showing slot, which its own countdown,
 * an early close or its destruction frees again; banners never take that slot. Whatever happens to
 * an advert is queued by Post and delivered at the end of Update, in the order it was queued, so a
 * load or a show that ends in a step is reported in that same step.
 */
#include "ads/DisplayAdNetwork.h"
#include "ads/ServiceInstance.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/core/Time.h"

namespace orbel {

namespace {

// Keeps the client's draws apart from the game's while still following the run's seed.
constexpr unsigned kSeedSalt = 0xD15B1Au;

}  // namespace

eng::Ref<DisplayAdNetwork> DisplayAdNetwork::instance_;

// ---------------------------------------------------------------------------------------------
// The adverts

DisplayAdNetwork::Ad::Ad(DisplayAdNetwork& network, AdFormat format, std::string unitId)
    : network_(&network), format_(format), unitId_(std::move(unitId)) {}

void DisplayAdNetwork::Ad::BeginLoad() {
  DisplayAdNetwork* network = network_.get();
  if (destroyed_ || network == nullptr)
    return;
  // A reload gives up the advert already held, so IsLoaded is false until the new load fills.
  loaded_ = false;
  if (unitId_.empty()) {
    // A real client refuses such a request at once; report it the same way as any failure.
    loading_ = false;
    network->Post(shared_from_this(), [](Ad& ad) {
      if (ad.OnAdFailedToLoad)
        ad.OnAdFailedToLoad(kNoAdUnit);
    });
    return;
  }
  loading_ = true;
  // Update counts this down: a latency of 0.5 s with steps of 0.2 s leaves 0.3, 0.1, then -0.1, so
  // the load ends on the third step.
  timer_ = network->config_.loadLatency;
}

void DisplayAdNetwork::Ad::MarkDestroyed() {
  if (DisplayAdNetwork* network = network_.get()) {
    // Only the advert on screen may free the showing slot; destroying another one leaves the
    // current show running. No closed event follows, since Post's wrapper drops events of
    // destroyed adverts.
    if (network->showing_.lock().get() == this)
      network->showing_.reset();
  }
  destroyed_ = true;
  loaded_ = false;
  loading_ = false;
}

DisplayAdNetwork::BannerView::BannerView(DisplayAdNetwork& network, std::string unitId, AdSize size,
                                         AdPosition position)
    : Ad(network, AdFormat::kBanner, std::move(unitId)), size_(size), position_(position) {}

void DisplayAdNetwork::BannerView::LoadAd(const AdRequest& /*request*/) {
  BeginLoad();
}

void DisplayAdNetwork::BannerView::Show() {
  visible_ = true;
}

void DisplayAdNetwork::BannerView::Hide() {
  visible_ = false;
}

void DisplayAdNetwork::BannerView::Destroy() {
  visible_ = false;
  MarkDestroyed();
}

void DisplayAdNetwork::BannerView::Click() {
  DisplayAdNetwork* network = network_.get();
  if (network == nullptr || !onScreen())
    return;
  // The three events go out in this order within one step. Each checks the banner again, so a
  // handler that destroys it on opening stops the other two.
  network->Post(shared_from_this(), [](Ad& ad) {
    if (ad.OnAdOpening)
      ad.OnAdOpening();
  });
  network->Post(shared_from_this(), [](Ad& ad) {
    if (ad.OnAdLeavingApplication)
      ad.OnAdLeavingApplication();
  });
  network->Post(shared_from_this(), [](Ad& ad) {
    if (ad.OnAdClosed)
      ad.OnAdClosed();
  });
}

DisplayAdNetwork::InterstitialAd::InterstitialAd(DisplayAdNetwork& network, std::string unitId)
    : Ad(network, AdFormat::kInterstitial, std::move(unitId)) {}

void DisplayAdNetwork::InterstitialAd::LoadAd(const AdRequest& /*request*/) {
  BeginLoad();
}

void DisplayAdNetwork::InterstitialAd::Show() {
  if (DisplayAdNetwork* network = network_.get())
    network->BeginShow(*this);
}

void DisplayAdNetwork::InterstitialAd::Destroy() {
  MarkDestroyed();
}

DisplayAdNetwork::RewardBasedVideoAd::RewardBasedVideoAd(DisplayAdNetwork& network)
    : Ad(network, AdFormat::kRewardedVideo, std::string()) {}

void DisplayAdNetwork::RewardBasedVideoAd::LoadAd(const AdRequest& /*request*/,
                                                  const std::string& unitId) {
  // A load already under way or done for the same unit stands, as with a real client.
  if ((loading_ || loaded_) && unitId == unitId_)
    return;
  // Reached for a new unit, which restarts the countdown even in the middle of a load, and for the
  // same unit once its video was shown or its load failed.
  unitId_ = unitId;
  BeginLoad();
}

void DisplayAdNetwork::RewardBasedVideoAd::Show() {
  DisplayAdNetwork* network = network_.get();
  // BeginShow has already queued the opening event, so OnAdStarted comes after it.
  if (network == nullptr || !network->BeginShow(*this))
    return;
  network->Post(shared_from_this(), [](Ad& ad) {
    auto& video = static_cast<RewardBasedVideoAd&>(ad);
    if (video.OnAdStarted)
      video.OnAdStarted();
  });
}

// ---------------------------------------------------------------------------------------------
// The client

DisplayAdNetwork::~DisplayAdNetwork() {
  ServiceInstance<DisplayAdNetwork>::Release(*this, instance_);
}

DisplayAdNetwork& DisplayAdNetwork::Instance() {
  return ServiceInstance<DisplayAdNetwork>::Get(instance_, "DisplayAdNetwork");
}

void DisplayAdNetwork::Awake() {
  // A client that does not get the claim stops here, with its default seed and config.
  if (!ServiceInstance<DisplayAdNetwork>::Claim(*this, instance_))
    return;
  // The same run seed gives the same sequence of draws here on each run.
  random_.SetSeed(engine().random().seed() ^ kSeedSalt);
  LoadConfigFile();
}

void DisplayAdNetwork::OnDestroy() {
  ServiceInstance<DisplayAdNetwork>::Release(*this, instance_);
}

void DisplayAdNetwork::LoadConfigFile() {
  TestAdNetworkConfigFile file =
      LoadTestAdNetworkConfig(engine().storage(), kConfigPath, "Display ad network");
  configError_ = file.error;
  // With no config from the file, the current values stay in force.
  if (file.config)
    config_ = std::move(*file.config);
}

void DisplayAdNetwork::SetConfig(TestAdNetworkConfig config) {
  // Takes effect partway through running work: a load or show under way keeps the time it started
  // with, while the fill rate is read when the load ends and the reward switch when the video
  // closes.
  config_ = std::move(config);
}

std::shared_ptr<DisplayAdNetwork::BannerView> DisplayAdNetwork::CreateBannerView(
    const std::string& unitId, AdSize size, AdPosition position) {
  // The caller owns the banner, as Track keeps only a weak pointer. If the caller lets go of it,
  // its load stops counting and its queued events are dropped.
  auto banner = std::make_shared<BannerView>(*this, unitId, size, position);
  Track(banner);
  return banner;
}

std::shared_ptr<DisplayAdNetwork::InterstitialAd> DisplayAdNetwork::CreateInterstitial(
    const std::string& unitId) {
  auto interstitial = std::make_shared<InterstitialAd>(*this, unitId);
  Track(interstitial);
  return interstitial;
}

std::shared_ptr<DisplayAdNetwork::RewardBasedVideoAd> DisplayAdNetwork::RewardBasedVideo() {
  if (!rewarded_) {
    // Held by a strong pointer, unlike the other kinds, so the video and its handlers last as long
    // as the client and each caller shares them.
    rewarded_ = std::make_shared<RewardBasedVideoAd>(*this);
    Track(rewarded_);
  }
  return rewarded_;
}

void DisplayAdNetwork::Track(const std::shared_ptr<Ad>& ad) {
  // Clears out adverts their callers have released, so the list does not grow with each one
  // created.
  std::erase_if(ads_, [](const std::weak_ptr<Ad>& weak) { return weak.expired(); });
  ads_.push_back(ad);
}

bool DisplayAdNetwork::IsShowing() const {
  // Also turns false when the last owner of the shown advert lets go of it.
  return !showing_.expired();
}

std::optional<AdFormat> DisplayAdNetwork::showingFormat() const {
  if (std::shared_ptr<Ad> ad = showing_.lock())
    return ad->format();
  return std::nullopt;
}

void DisplayAdNetwork::CloseShowingAd() {
  if (IsShowing())
    CloseShowing(false);
}

void DisplayAdNetwork::Post(const std::shared_ptr<Ad>& ad, std::function<void(Ad&)> handler) {
  std::weak_ptr<Ad> weak = ad;
  events_.push_back([weak, handler = std::move(handler)] {
    // The locked pointer keeps the advert alive until its handler returns, even if the handler
    // drops the caller's own copy.
    if (std::shared_ptr<Ad> target = weak.lock(); target && !target->destroyed())
      handler(*target);
  });
}

bool DisplayAdNetwork::BeginShow(Ad& ad) {
  // A refused show changes nothing: the advert stays loaded and can be shown once the slot is
  // free.
  if (!ad.IsLoaded() || IsShowing())
    return false;
  ad.loaded_ = false;  // an advert is shown once
  showing_ = ad.shared_from_this();
  showTimer_ = config_.displaySeconds;
  Post(ad.shared_from_this(), [](Ad& shown) {
    if (shown.OnAdOpening)
      shown.OnAdOpening();
  });
  return true;
}

void DisplayAdNetwork::CloseShowing(bool completed) {
  std::shared_ptr<Ad> ad = showing_.lock();
  // The slot is freed before the closed event goes out, so an OnAdClosed handler can show another
  // loaded advert straight away.
  showing_.reset();
  if (!ad)
    return;
  // The reward is queued ahead of the closed event, so a caller knows by OnAdClosed whether one
  // was earned. The format check is also what makes the cast below valid.
  if (completed && ad->format() == AdFormat::kRewardedVideo && config_.rewardedVideoCompletes) {
    Post(ad, [](Ad& shown) {
      auto& video = static_cast<RewardBasedVideoAd&>(shown);
      if (video.OnAdRewarded)
        video.OnAdRewarded(Reward{kRewardType, kRewardAmount});
    });
  }
  Post(ad, [](Ad& shown) {
    if (shown.OnAdClosed)
      shown.OnAdClosed();
  });
}

void DisplayAdNetwork::Update() {
  if (removed_)
    return;
  const float dt = engine().time().unscaledDeltaTime();

  // Copy the list: a handler below may create adverts.
  const std::vector<std::weak_ptr<Ad>> ads = ads_;
  for (const std::weak_ptr<Ad>& weak : ads) {
    std::shared_ptr<Ad> ad = weak.lock();
    if (!ad || ad->destroyed_ || !ad->loading_)
      continue;
    ad->timer_ -= dt;
    if (ad->timer_ > 0.0f)
      continue;
    ad->loading_ = false;
    // A rate of 0.3 fills when the draw is below 0.3. Rates of 0 and 1 decide without drawing, so
    // they do not advance the random sequence.
    const float fill = config_.FillRate(ad->format());
    // A draw lands on [0, 1] inclusive, so a full fill rate must not depend on it.
    if (fill >= 1.0f || (fill > 0.0f && random_.Value() < fill)) {
      ad->loaded_ = true;
      Post(ad, [](Ad& loaded) {
        if (loaded.OnAdLoaded)
          loaded.OnAdLoaded();
      });
    } else {
      Post(ad, [](Ad& failed) {
        if (failed.OnAdFailedToLoad)
          failed.OnAdFailedToLoad(kNoFill);
      });
    }
  }

  // Runs before the events are delivered, so an advert shown from a handler starts its countdown
  // on the next step.
  if (IsShowing()) {
    showTimer_ -= dt;
    if (showTimer_ <= 0.0f)
      CloseShowing(true);
  }

  // Events raised by the handlers themselves wait for the next step.
  std::deque<std::function<void()>> due;
  // Handlers may call Post, and appending to the deque being walked would invalidate its
  // iterators.
  due.swap(events_);
  for (std::function<void()>& event : due)
    event();
}

void DisplayAdNetwork::Inspect(eng::FieldSink& sink) const {
  sink.Field("showing", IsShowing());
  sink.Field("showingFormat", showingFormat() ? AdFormatName(*showingFormat()) : "");
  // Reads the member directly, because RewardBasedVideo() would create the object just by being
  // inspected.
  sink.Field("rewardedVideoLoaded", rewarded_ && rewarded_->IsLoaded());
  sink.Field("configError", configError_);
}

}  // namespace orbel
