/*
 * Plays the part of a video ad service for named placements, driven by a per-frame countdown.
 * Initialize opens the client and starts the default placement loading; IsReady and Show create
 * other placements on first use. Show, SkipShowing and the display countdown never call back
 * directly: they queue an outcome through Report, and Update runs the queue as its last act.
 * Callbacks therefore see settled state and may start another show.
 */
#include "ads/VideoAdNetwork.h"
#include "ads/ServiceInstance.h"

#include <optional>
#include <utility>
#include <vector>

#include "ads/AdFormat.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/core/Time.h"

namespace orbel {

namespace {

// Keeps the client's draws apart from the game's while still following the run's seed.
constexpr unsigned kSeedSalt = 0x71DE0u;

}  // namespace

eng::Ref<VideoAdNetwork> VideoAdNetwork::instance_;

VideoAdNetwork::~VideoAdNetwork() {
  ServiceInstance<VideoAdNetwork>::Release(*this, instance_);
}

VideoAdNetwork& VideoAdNetwork::Instance() {
  return ServiceInstance<VideoAdNetwork>::Get(instance_, "VideoAdNetwork");
}

void VideoAdNetwork::Awake() {
  // An instance that fails to claim the shared slot neither seeds its draws nor reads the config
  // file.
  if (!ServiceInstance<VideoAdNetwork>::Claim(*this, instance_))
    return;
  // XOR with a constant is repeatable, so the same run seed gives the same sequence of fills.
  random_.SetSeed(engine().random().seed() ^ kSeedSalt);
  LoadConfigFile();
}

void VideoAdNetwork::OnDestroy() {
  ServiceInstance<VideoAdNetwork>::Release(*this, instance_);
}

void VideoAdNetwork::LoadConfigFile() {
  TestAdNetworkConfigFile file =
      LoadTestAdNetworkConfig(engine().storage(), kConfigPath, "Video ad network");
  configError_ = file.error;
  // Without a usable file `config_` keeps the values it already has, while configError_ tells why
  // if the file was refused.
  if (file.config)
    config_ = std::move(*file.config);
}

void VideoAdNetwork::SetConfig(TestAdNetworkConfig config) {
  // Timers already running are left alone: a new latency counts from the next load or retry, and a
  // new display time from the next show.
  config_ = std::move(config);
}

void VideoAdNetwork::Initialize() {
  if (initialized_)
    return;
  Initialize(VideoAdsSettings::Load(engine().storage()));
}

void VideoAdNetwork::Initialize(const VideoAdsSettings& settings, bool developmentBuild) {
  if (initialized_)
    return;
  settings_ = settings;
  // Both conditions are needed, so a build that is not a development build never enters test mode,
  // whatever the settings say.
  const bool testMode = settings.enableTestMode && developmentBuild;
  // Returning here leaves initialized_ false, so a later call with a game id can still succeed.
  if (settings.androidGameId.empty() && !testMode) {
    // Video adverts not set up is a normal state, not a fault.
    if (settings.showErrorLogs)
      eng::log::Warning("Video ad network: no game id set in {}; videos stay off",
                        VideoAdsSettings::kResourcePath);
    return;
  }
  initialized_ = true;
  testMode_ = testMode;
  gameId_ = settings.androidGameId;
  if (settings.showInfoLogs)
    eng::log::Info("Video ad network initialized (game id \"{}\", test mode {})", gameId_,
                   testMode_);
  // Called for its side effect: creating the entry starts the default video loading before anyone
  // asks for it.
  PlacementOf(kDefaultPlacement);
}

VideoAdNetwork::Placement& VideoAdNetwork::PlacementOf(const std::string& name) {
  const std::string& key = name.empty() ? std::string(kDefaultPlacement) : name;
  // Adds an entry only for a new name, so asking again does not restart a load in progress. An
  // empty name and "video" share one entry.
  auto [it, added] = placements_.try_emplace(key);
  if (added)
    BeginLoad(it->second);
  return it->second;
}

void VideoAdNetwork::BeginLoad(Placement& placement) {
  placement.loaded = false;
  placement.timer = config_.loadLatency;
}

bool VideoAdNetwork::IsReady(const std::string& placement) {
  // Tested before PlacementOf, so a question asked too early or during a video creates no
  // placement and starts no load.
  if (!initialized_ || showing_)
    return false;
  return PlacementOf(placement).loaded;
}

void VideoAdNetwork::Show(const std::string& placement, ShowOptions options) {
  // The check itself may create the placement. The first show of a new name therefore fails but
  // starts its load, and a later one can succeed.
  if (!IsReady(placement)) {
    if (settings_.showWarningLogs)
      eng::log::Warning("Video ad network: placement \"{}\" is not ready", placement);
    Report(Outcome::kFailed, std::move(options));
    return;
  }
  BeginLoad(PlacementOf(placement));  // the next video starts loading at once
  showing_ = true;
  showingPlacement_ = placement.empty() ? std::string(kDefaultPlacement) : placement;
  showTimer_ = config_.displaySeconds;
  current_ = std::move(options);
}

void VideoAdNetwork::SkipShowing() {
  if (!showing_)
    return;
  showing_ = false;
  showingPlacement_.clear();
  // The exchange leaves current_ empty, so the callbacks of this show cannot be reported a second
  // time.
  Report(Outcome::kSkipped, std::exchange(current_, ShowOptions{}));
}

void VideoAdNetwork::Report(Outcome outcome, ShowOptions options) {
  // The lambda owns the callbacks, so they outlive the show that supplied them. An outcome whose
  // callback is empty is queued all the same and does nothing when run.
  outcomes_.push_back([outcome, options = std::move(options)] {
    const std::function<void()>& callback = outcome == Outcome::kFinished  ? options.onFinished
                                            : outcome == Outcome::kSkipped ? options.onSkipped
                                                                           : options.onFailed;
    if (callback)
      callback();
  });
}

void VideoAdNetwork::Update() {
  if (removed_)
    return;
  const float dt = engine().time().unscaledDeltaTime();
  if (initialized_) {
    const float fill = config_.FillRate(AdFormat::kRewardedVideo);
    for (auto& [name, placement] : placements_) {
      if (placement.loaded)
        continue;
      placement.timer -= dt;
      if (placement.timer > 0.0f)
        continue;
      // A draw lands on [0, 1] inclusive, so a full fill rate must not depend on it.
      if (fill >= 1.0f || (fill > 0.0f && random_.Value() < fill))
        placement.loaded = true;
      else
        placement.timer = config_.loadLatency;
    }
  }

  // Handled before the queue is drained, so a video that ends in this step also reports in this
  // step.
  if (showing_) {
    showTimer_ -= dt;
    if (showTimer_ <= 0.0f) {
      showing_ = false;
      showingPlacement_.clear();
      Report(config_.rewardedVideoCompletes ? Outcome::kFinished : Outcome::kSkipped,
             std::exchange(current_, ShowOptions{}));
    }
  }

  // Outcomes raised by the callbacks themselves wait for the next step.
  std::vector<std::function<void()>> due;
  // A callback that calls Show may push to outcomes_; swapping first keeps that push out of the
  // vector being looped over, where it could invalidate the iteration.
  due.swap(outcomes_);
  for (std::function<void()>& outcome : due)
    outcome();
}

void VideoAdNetwork::Inspect(eng::FieldSink& sink) const {
  sink.Field("initialized", initialized_);
  sink.Field("testMode", testMode_);
  sink.Field("showing", showing_);
  sink.Field("showingPlacement", showingPlacement_);
  sink.Field("configError", configError_);
}

}  // namespace orbel
