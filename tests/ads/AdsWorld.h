#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <spdlog/sinks/ostream_sink.h>

#include "ads/AdsController.h"
#include "ads/AdsProvider.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"

namespace orbel::test {

/// An engine over a scratch data folder that is removed afterwards.
class AdsWorld {
 public:
  static constexpr float kDt = 0.1f;

  explicit AdsWorld(unsigned seed = 7) : engine(Config(dir_, seed)) {}
  ~AdsWorld() { AdsController::debugLogs = false; }

  void Frames(int count, float dt = kDt) {
    for (int i = 0; i < count; ++i)
      engine.RunFrame(dt);
  }
  /// Runs frames of `dt` until `seconds` of real time have passed.
  void RunFor(float seconds, float dt = kDt) {
    const double until = engine.time().unscaledTime() + seconds - dt * 0.5;
    while (engine.time().unscaledTime() < until)
      engine.RunFrame(dt);
  }

  /// A text label tagged "Console", where the advertising layer's on-screen log goes.
  eng::Text& AddConsole() {
    eng::GameObject& object = engine.CreateObject("Console");
    object.SetTag("Console");
    return object.AddComponent<eng::Text>();
  }

  /// Objects of the loaded and the persistent scene with this name.
  int CountNamed(const std::string& name) {
    int count = 0;
    for (eng::Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
      for (const auto& o : scene->objects()) {
        if (o->name() == name && !o->destroyQueued())
          ++count;
      }
    }
    return count;
  }

  std::string dataDir() const { return dir_.path().string(); }

 private:
  using TempDir = eng::test::TempDir;

  static eng::EngineConfig Config(const TempDir& dir, unsigned seed) {
    eng::EngineConfig cfg;
    cfg.dataDir = dir.path();
    cfg.seed = seed;
    return cfg;
  }

  TempDir dir_;  // made before the engine, removed after it

 public:
  eng::Engine engine;
};

/// Collects what the debug log prints while it lives.
class LogCapture {
 public:
  LogCapture() : sink_(std::make_shared<spdlog::sinks::ostream_sink_st>(lines_)) {
    sink_->set_pattern("[%l] %v");
    eng::log::detail::Logger().sinks().push_back(sink_);
  }
  ~LogCapture() { std::erase(eng::log::detail::Logger().sinks(), sink_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::string text() const { return lines_.str(); }

 private:
  std::ostringstream lines_;
  std::shared_ptr<spdlog::sinks::ostream_sink_st> sink_;
};

/// A provider whose readiness the test sets per ad type, recording what it was asked to show.
class FakeProvider : public AdsProvider {
 public:
  struct Shown {
    AdType type;
    bool withCallback;
  };

  bool ready[4] = {false, false, false, false};
  bool bannerShowing = false;
  int initCalls = 0;
  int hideBannerCalls = 0;
  std::vector<Shown> shown;
  /// When set, every show appends this provider's name here (order across providers).
  std::shared_ptr<std::vector<std::string>> showLog;
  std::function<void(bool)> lastOnFinish;
  /// Called from `Init`, to record the order providers start in.
  std::function<void()> onInit;

  void SetReady(bool value) {
    for (bool& r : ready)
      r = value;
  }
  void SetReady(AdType type, bool value) { ready[static_cast<int>(type)] = value; }
  bool isInited() const { return inited; }
  const eng::Ref<AdsSettings>& settings() const { return adsSettings; }

  void Init() override {
    ++initCalls;
    if (onInit)
      onInit();
    AdsProvider::Init();
  }
  void ShowAd(AdType type, std::function<void(bool)> onFinish) override {
    shown.push_back({type, onFinish != nullptr});
    if (showLog)
      showLog->push_back(provider);
    lastOnFinish = std::move(onFinish);
  }
  bool IsAdReady(AdType type) override { return ready[static_cast<int>(type)]; }
  bool IsBannerShowing() override { return bannerShowing; }
  void HideBanner() override {
    ++hideBannerCalls;
    bannerShowing = false;
  }
  /// Reports the last show's outcome, as a network would when the advert ends.
  void Finish(bool completed) {
    if (lastOnFinish)
      lastOnFinish(completed);
  }
};

/// A facade on an object named "Ads" with one fake provider per name, each on its own child
/// object named after it (list order = the order of `names`). Not started yet: run a frame.
struct Facade {
  AdsController* controller = nullptr;
  std::vector<FakeProvider*> providers;
  /// Names of the providers in the order their adverts were shown.
  std::shared_ptr<std::vector<std::string>> order = std::make_shared<std::vector<std::string>>();

  FakeProvider& operator[](size_t i) const { return *providers[i]; }

  static Facade Make(AdsWorld& world, const std::vector<std::string>& names) {
    Facade facade;
    eng::GameObject& object = world.engine.CreateObject("Ads");
    facade.controller = &object.AddComponent<AdsController>();
    for (const std::string& name : names) {
      eng::GameObject& child = world.engine.CreateObject(name);
      child.transform().SetParent(&object.transform());
      FakeProvider& provider = child.AddComponent<FakeProvider>();
      provider.provider = name;
      provider.showLog = facade.order;
      facade.providers.push_back(&provider);
      facade.controller->providers.emplace_back(&provider);
    }
    return facade;
  }
};

}  // namespace orbel::test
