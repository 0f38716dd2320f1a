/*
 * Ties the game's advert calls to one local test network, which this component owns and steps. On
 * waking, the package that wins the claim seeds its own draws and loads the config; later packages
 * stop before either. Availability needs initialisation, a loaded advert and nothing else on
 * screen, and both show calls test it again before they reach the network. Update drives the
 * network with real frame time, only after Initialize, so a banner asked for earlier is passed on
 * but has to wait.
 */
#include "ads/AdMediation.h"
#include "ads/ServiceInstance.h"

#include <utility>
#include <vector>

#include "ads/TestAdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"

namespace orbel {

namespace {

// Keeps the network's draws apart from the game's while still following the run's seed.
constexpr unsigned kNetworkSeedSalt = 0xAD5EEDu;

}  // namespace

eng::Ref<AdMediation> AdMediation::instance_;

AdMediation::AdMediation() : network_(std::make_unique<TestAdNetwork>()) {}

// Releases the claim here as well as in OnDestroy, so the shared reference is given up whichever
// of the two runs.
AdMediation::~AdMediation() {
  ServiceInstance<AdMediation>::Release(*this, instance_);
}

AdMediation& AdMediation::Instance() {
  return ServiceInstance<AdMediation>::Get(instance_, "AdMediation");
}

void AdMediation::Awake() {
  if (!ServiceInstance<AdMediation>::Claim(*this, instance_))
    return;
  // Mixes the salt into the run's seed: the same seed gives the network the same draws again,
  // without taking any from the game's generator.
  random_.SetSeed(engine().random().seed() ^ kNetworkSeedSalt);
  LoadConfigFile();
}

void AdMediation::OnDestroy() {
  ServiceInstance<AdMediation>::Release(*this, instance_);
}

// A missing or refused file leaves the network on the config it already has; configError_ tells
// the two cases apart.
void AdMediation::LoadConfigFile() {
  TestAdNetworkConfigFile file =
      LoadTestAdNetworkConfig(engine().storage(), kConfigPath, "Ad network");
  configError_ = file.error;
  if (!file.config)
    return;
  // Read the debug switch before the move below, which gives the config away. A file that doesn't
  // set it leaves debug_ alone.
  if (file.config->debug)
    debug_ = *file.config->debug;
  network_->SetConfig(std::move(*file.config));
}

void AdMediation::SetUserConsent(bool granted) {
  consentSet_ = true;
  consent_ = granted;
}

bool AdMediation::UserConsentWasSet() const {
  return consentSet_;
}

void AdMediation::Initialize() {
  if (initialized_)
    return;
  // Set before the network starts, so a repeated call returns above and can't start it twice.
  initialized_ = true;
  network_->Start();
  if (debug_)
    ScreenWriteLine("AdMediation initialised with " + network_->config().networkName);
}

bool AdMediation::IsInitialized() const {
  return initialized_;
}

bool AdMediation::IsInterstitialAvailable() const {
  return initialized_ && !network_->IsShowing() && network_->IsLoaded(AdFormat::kInterstitial);
}

void AdMediation::ShowInterstitial(std::function<void(const std::string& advertiser)> onClosed) {
  if (!IsInterstitialAvailable())
    return;
  // The advertiser is the network that filled this advert, even if the config changes meanwhile.
  const std::string advertiser = network_->config().networkName;
  network_->Show(AdFormat::kInterstitial,
                 [onClosed = std::move(onClosed), advertiser](bool /*completed*/) {
                   // The caller may pass no callback, and calling an empty std::function would
                   // throw.
                   if (onClosed)
                     onClosed(advertiser);
                 });
}

bool AdMediation::IsRewardVideoAvailable() const {
  return initialized_ && !network_->IsShowing() && network_->IsLoaded(AdFormat::kRewardedVideo);
}

void AdMediation::ShowRewardVideo(std::function<void(bool completed)> onComplete) {
  if (!IsRewardVideoAvailable())
    return;
  network_->Show(AdFormat::kRewardedVideo, std::move(onComplete));
}

// Not gated on initialisation: the wish goes to the network at once, while position and type are
// only kept for readers.
void AdMediation::ShowBanner(BannerPosition position, BannerType type) {
  bannerPosition_ = position;
  bannerType_ = type;
  network_->ShowBanner();
}

void AdMediation::HideBanner() {
  network_->HideBanner();
}

bool AdMediation::IsBannerShowing() const {
  return initialized_ && network_->IsBannerShowing();
}

bool AdMediation::IsShowing() const {
  return network_->IsShowing();
}

std::optional<AdFormat> AdMediation::showingFormat() const {
  return network_->showing();
}

void AdMediation::CloseShowingAd() {
  network_->CloseShowing();
}

bool AdMediation::IsDebug() const {
  return debug_;
}

void AdMediation::SetDebug(bool on) {
  debug_ = on;
}

void AdMediation::ScreenWriteLine(const std::string& line) {
  // Appends first, then trims from the front: with 12 lines held, a 13th pushes out the oldest.
  debugLines_.push_back(line);
  while (debugLines_.size() > kDebugLineLimit)
    debugLines_.pop_front();
}

void AdMediation::SetNetworkConfig(TestAdNetworkConfig config) {
  network_->SetConfig(std::move(config));
}

const TestAdNetworkConfig& AdMediation::networkConfig() const {
  return network_->config();
}

void AdMediation::Update() {
  if (initialized_)
    network_->Step(engine().time().unscaledDeltaTime(), random_);
}

void AdMediation::Inspect(eng::FieldSink& sink) const {
  sink.Field("userConsentWasSet", consentSet_);
  sink.Field("userConsent", consent_);
  sink.Field("initialized", initialized_);
  sink.Field("debug", debug_);
  sink.Field("interstitialAvailable", IsInterstitialAvailable());
  sink.Field("rewardVideoAvailable", IsRewardVideoAvailable());
  sink.Field("bannerShowing", IsBannerShowing());
  const std::optional<AdFormat> showing = network_->showing();
  sink.Field("showing", showing ? AdFormatName(*showing) : "");
  sink.Field("networkName", network_->config().networkName);
  sink.Field("configError", configError_);
}

}  // namespace orbel
