#pragma once

#include <functional>
#include <map>
#include <string>

#include "ads/TestAdNetworkConfig.h"
#include "ads/VideoAdsSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

namespace orbel {

template <class T>
class ServiceInstance;

/// The video ad network client: initialised once, it keeps one video loaded per placement
/// and shows a placement on request, reporting exactly one outcome (finished, skipped or
/// failed) for each show. It is a local test network, like the test mode of a real video ad
/// SDK: a placement starts loading the first time it is asked about and again after each
/// show; a load ends after the config's latency, filled with the config's rewarded-video fill
/// rate (every placement of this network is a video) or tried again after another latency. A
/// shown video runs for the display time and then finishes, or counts as skipped when the
/// config says videos do not complete; the player may also skip it (`SkipShowing`).
///
/// Outcomes arrive from the client's own per-frame step on the frame thread, never from inside
/// `Show`. Real time drives it, so videos load and end while the game time is frozen. One per
/// program, on an object that survives scene loads.
class VideoAdNetwork : public eng::Component, public eng::Inspectable {
 public:
  /// The client's config file in the data folder (the format of `TestAdNetworkConfig`).
  static constexpr const char* kConfigPath = "ads/video-network.json";
  /// What an empty placement name stands for.
  static constexpr const char* kDefaultPlacement = "video";
#ifdef NDEBUG
  static constexpr bool kDevelopmentBuild = false;
#else
  static constexpr bool kDevelopmentBuild = true;
#endif

  /// The callbacks of one show. After the outcome the client forgets all three.
  struct ShowOptions {
    std::function<void()> onFinished;
    std::function<void()> onSkipped;
    std::function<void()> onFailed;
  };

  ~VideoAdNetwork() override;

  /// The client: the recorded one, else one found among the scene objects, else a new one on a
  /// persistent object named "VideoAdNetwork".
  static VideoAdNetwork& Instance();

  /// Initialises from the resource `VideoAdsSettings`; later calls do nothing.
  void Initialize();
  /// Initialises with `settings`: the Android game identifier, test mode when the settings
  /// enable it and this is a development build. Outside test mode a game identifier is
  /// required; without one the client stays uninitialised (logged). Later calls do nothing.
  void Initialize(const VideoAdsSettings& settings, bool developmentBuild = kDevelopmentBuild);
  bool isInitialized() const {
    return initialized_;
  }
  bool testMode() const {
    return testMode_;
  }
  const std::string& gameId() const {
    return gameId_;
  }

  /// Whether `placement` (empty: the default one) has a video loaded. False before the client
  /// is initialised and while a video is on screen.
  bool IsReady(const std::string& placement = std::string());
  /// Shows `placement`; when it cannot (not initialised, not ready, a video on screen) the
  /// outcome is failed.
  void Show(const std::string& placement, ShowOptions options);
  bool IsShowing() const {
    return showing_;
  }
  const std::string& showingPlacement() const {
    return showingPlacement_;
  }
  /// The player skips the video on screen.
  void SkipShowing();

  void SetConfig(TestAdNetworkConfig config);
  const TestAdNetworkConfig& config() const {
    return config_;
  }
  /// Why the config file was refused ("<file>: <what was expected>"), or empty.
  const std::string& configError() const {
    return configError_;
  }

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Outcome { kFinished, kSkipped, kFailed };
  struct Placement {
    bool loaded = false;
    float timer = 0.0f;  // [seconds] until the load attempt ends
  };

  Placement& PlacementOf(const std::string& name);
  void BeginLoad(Placement& placement);
  void Report(Outcome outcome, ShowOptions options);
  void LoadConfigFile();

  friend class ServiceInstance<VideoAdNetwork>;
  static eng::Ref<VideoAdNetwork> instance_;

  TestAdNetworkConfig config_;
  std::string configError_;
  eng::Random random_{1};  // own draws, so fills never shift the game's random sequence
  bool removed_ = false;   // a second client, on its way out
  bool initialized_ = false;
  bool testMode_ = false;
  std::string gameId_;
  VideoAdsSettings settings_;
  std::map<std::string, Placement> placements_;
  bool showing_ = false;
  std::string showingPlacement_;
  float showTimer_ = 0.0f;  // [seconds] left on screen
  ShowOptions current_;
  // Outcomes waiting for the next step.
  std::vector<std::function<void()>> outcomes_;
};

}  // namespace orbel
