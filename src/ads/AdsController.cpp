/*
 * Chooses which provider serves each advert request. Start runs a sequence that waits for the
 * settings, hands them to the providers and initialises them; until it sets ready, requests are
 * dropped. ShowAd tries a parity-and-chance pass first and then takes the first ready provider,
 * and the advert count it raises flips the parity for the next request. Banners go through a wish
 * flag that Update turns into one ShowAd call when a banner is ready.
 */
#include "ads/AdsController.h"

#include <fmt/format.h>

#include "ads/AdsSettings.h"
#include "ads/Logger.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/RenderSystem.h"
#include "game/InspectRef.h"

namespace orbel {

namespace {

const char* BoolText(bool value) {
  return value ? "True" : "False";
}

}  // namespace

bool AdsController::debugLogs = false;
eng::Ref<AdsController> AdsController::instance;

// The comparison matters: a duplicate being destroyed must not clear the reference to the real
// facade.
AdsController::~AdsController() {
  if (instance.get() == this)
    instance.reset();
}

// Tries the recorded facade, then one found in the scene, then creates one. The found one is
// recorded here so that the next call takes the short way.
AdsController& AdsController::Instance() {
  if (AdsController* recorded = instance.get())
    return *recorded;
  eng::Engine* engine = eng::Engine::Current();
  if (engine == nullptr) {
    // Game code only runs inside the frame loop; reaching here is a programming error.
    eng::log::Error("AdsController::Instance() called with no engine running");
    std::abort();
  }
  if (AdsController* found = engine->FindComponent<AdsController>()) {
    // A duplicate that has already marked itself for removal can still be found, and must not
    // become the facade.
    if (!found->removed_) {
      instance = found;
      return *found;
    }
  }
  eng::GameObject& object = engine->CreateObject("AdsController");
  // Awake records it (the new one is the only facade, so it stays).
  return object.AddComponent<AdsController>();
}

// The first facade to wake wins. A later one takes its whole object with it, and removed_ keeps
// its Start and Update from doing anything meanwhile.
void AdsController::Awake() {
  AdsController* recorded = instance.get();
  if (recorded != nullptr && recorded != this) {
    removed_ = true;
    engine().Destroy(gameObject());
    return;
  }
  instance = this;
  engine().DontDestroyOnLoad(gameObject());
}

void AdsController::Start() {
  if (removed_)
    return;
  engine().render().SetSleepTimeout(eng::RenderSystem::kSleepNever);
  if (!ready)
    StartSequence(WaitForSettingsAndInit());
}

// Counts real time, so a paused game can't stretch the wait. With no settings object the loop is
// skipped; after a timeout the providers start with settings that may not be ready.
eng::Sequence AdsController::WaitForSettingsAndInit() {
  float timer = kSettingsWait;
  while (adsSettings && !adsSettings->ready && timer > 0.0f) {
    timer -= engine().time().unscaledDeltaTime();
    co_await eng::WaitFrame{};
  }
  // Every provider gets the settings before the first Init runs, so an Init can already rely on
  // them.
  for (const eng::Ref<AdsProvider>& p : providers) {
    if (p)
      p->SetSettings(adsSettings);
  }
  for (const eng::Ref<AdsProvider>& p : providers) {
    if (p)
      p->Init();
  }
  ready = true;
}

void AdsController::OnDestroy() {
  if (instance.get() == this)
    instance.reset();
}

void AdsController::LogLine(const std::string& line) {
  Logger::Instance().Log(line);
}

// When the facade isn't ready or no provider can serve, onFinish never runs and count keeps its
// value, so the next request has the same parity.
void AdsController::ShowAd(AdsProvider::AdType type, std::function<void(bool)> onFinish) {
  if (!ready)
    return;
  LogLine(std::string("ShowAd") + AdsProvider::AdTypeName(type) + "  " +
          BoolText(onFinish == nullptr));

  AdsProvider* chosen = nullptr;
  const bool odd = count % 2 != 0;
  for (const eng::Ref<AdsProvider>& ref : providers) {
    AdsProvider* p = ref.get();
    if (p == nullptr || !p->enabled() || !(odd ? p->onOdd : p->onEven))
      continue;
    // Each candidate gets its own draw, so the chances need not add up to 100. With count 0, a
    // provider with onEven and chance 30 that draws 42 is passed over; the next, with chance 60
    // and a draw of 12, is taken if it is ready.
    const float r = engine().random().Range(0.0f, 100.0f);
    if (r < p->chance && p->IsAdReady(type)) {
      chosen = p;
      break;
    }
  }
  // The fallback ignores chance and parity, so an unlucky draw doesn't lose the advert.
  if (chosen == nullptr) {
    for (const eng::Ref<AdsProvider>& ref : providers) {
      AdsProvider* p = ref.get();
      if (p != nullptr && p->enabled() && p->IsAdReady(type)) {
        chosen = p;
        break;
      }
    }
  }
  if (chosen == nullptr) {
    LogLine(std::string("Failed ") + BoolText(IsAdReady(type)));
    return;
  }
  LogLine("Show " + chosen->provider);
  chosen->ShowAd(type, std::move(onFinish));
  ++count;
}

// Applies the same test as ShowAd's fallback, so chance and parity play no part in the answer.
bool AdsController::IsAdReady(AdsProvider::AdType type) {
  if (!ready)
    return false;
  for (const eng::Ref<AdsProvider>& ref : providers) {
    if (AdsProvider* p = ref.get(); p != nullptr && p->enabled() && p->IsAdReady(type))
      return true;
  }
  return false;
}

// Asks disabled providers too, since one may have been switched off with its banner still up.
bool AdsController::IsBannerShowing() {
  for (const eng::Ref<AdsProvider>& ref : providers) {
    if (AdsProvider* p = ref.get(); p != nullptr && p->IsBannerShowing())
      return true;
  }
  return false;
}

void AdsController::HideBanner() {
  for (const eng::Ref<AdsProvider>& ref : providers) {
    if (AdsProvider* p = ref.get())
      p->HideBanner();
  }
  // Drops a pending wish as well, or Update would bring the banner back.
  shouldShowBanner = false;
}

void AdsController::ShowTopBanner() {
  shouldShowBanner = true;
}

void AdsController::TryToShowLargeBanner(bool /*useOwnAds*/) {
  using AdType = AdsProvider::AdType;
  // One draw decides the order of preference: 0.1 tries an interstitial first, 0.5 a skippable
  // video. Either way the other kind is used if the preferred one isn't ready.
  const float r = engine().random().Value();
  if (debugLogs)
    LogLine(fmt::format("Rnd {}", r));
  if (r < kInterstitialShare && IsAdReady(AdType::interstitial))
    ShowAd(AdType::interstitial);
  else if (IsAdReady(AdType::skipablevideo))
    ShowAd(AdType::skipablevideo);
  else if (IsAdReady(AdType::interstitial))
    ShowAd(AdType::interstitial);
}

void AdsController::TryToShowVideoBanner() {
  using AdType = AdsProvider::AdType;
  if (!IsAdReady(AdType::unskipablevideo))
    return;
  // The advert can outlast the facade, so the callback holds a reference it can test instead of a
  // bare pointer.
  eng::Ref<AdsController> self(this);
  ShowAd(AdType::unskipablevideo, [self](bool rewarded) {
    if (rewarded && self && self->onVideoFinished)
      self->onVideoFinished();
  });
}

void AdsController::TryToShowVideoBannerSkippable(bool /*useOwnAds*/) {
  if (IsAdReady(AdsProvider::AdType::skipablevideo))
    ShowAd(AdsProvider::AdType::skipablevideo);
}

// Without settings both switches are off: the banner is hidden and no interstitial is tried.
void AdsController::OnLevelWasLoaded2(int level) {
  const bool topBanner = adsSettings && adsSettings->ShouldShowTopBanner(level);
  const bool interstitial = adsSettings && adsSettings->ShouldShowInterstitial(level);
  LogLine(std::string("Level was loaded ") + BoolText(topBanner) + " " + BoolText(interstitial));
  if (topBanner)
    shouldShowBanner = true;
  else
    HideBanner();
  if (interstitial)
    TryToShowLargeBanner(false);
}

void AdsController::Update() {
  if (!ready || removed_)
    return;
  if (shouldShowBanner && IsAdReady(AdsProvider::AdType::banner)) {
    // Cleared before the call so one wish gives one request. The banner passes through ShowAd and
    // so counts towards the parity too.
    shouldShowBanner = false;
    ShowAd(AdsProvider::AdType::banner);
  }
  // A hook may change the list; walk a copy.
  const std::vector<eng::Ref<AdsProvider>> current = providers;
  for (const eng::Ref<AdsProvider>& ref : current) {
    if (AdsProvider* p = ref.get(); p != nullptr && p->enabled() && p->update)
      p->update();
  }
}

void AdsController::Inspect(eng::FieldSink& sink) const {
  sink.Field("debugLogs", debugLogs);
  for (size_t i = 0; i < providers.size(); ++i)
    sink.Reference("providers[" + std::to_string(i) + "]", InspectTarget(providers[i]));
  sink.Reference("instance", InspectTarget(instance));
  sink.Reference("adsSettings", InspectTarget(adsSettings));
  sink.Field("ready", ready);
  sink.Field("onVideoFinished", static_cast<bool>(onVideoFinished));
  sink.Field("count", static_cast<int>(count));
  sink.Field("shouldShowBanner", shouldShowBanner);
}

}  // namespace orbel
