/*
 * Simulates an advert source with countdown timers. Start or SetConfig puts the slots into
 * loading, Step turns loading into loaded or into another attempt, and Show spends a loaded slot
 * and starts the display countdown. Both ways an advert ends, Step's countdown and CloseShowing,
 * meet in Close, which runs the callback.
 */
#include "ads/TestAdNetwork.h"

#include <utility>

#include "engine/core/Random.h"

namespace orbel {

TestAdNetwork::TestAdNetwork(TestAdNetworkConfig config) : config_(std::move(config)) {}

void TestAdNetwork::SetConfig(TestAdNetworkConfig config) {
  config_ = std::move(config);
  for (Slot& slot : slots_)
    slot = Slot{};
  // Before Start the emptied slots are neither loaded nor loading, so Step skips them.
  if (started_) {
    for (AdFormat format : {AdFormat::kBanner, AdFormat::kInterstitial, AdFormat::kRewardedVideo})
      BeginLoad(format);
  }
}

void TestAdNetwork::Start() {
  // BeginLoad clears `loaded`, so without this guard a second call would throw away adverts
  // already loaded.
  if (started_)
    return;
  started_ = true;
  for (AdFormat format : {AdFormat::kBanner, AdFormat::kInterstitial, AdFormat::kRewardedVideo})
    BeginLoad(format);
}

bool TestAdNetwork::IsLoaded(AdFormat format) const {
  return SlotOf(format).loaded;
}

void TestAdNetwork::BeginLoad(AdFormat format) {
  Slot& slot = SlotOf(format);
  slot.loaded = false;
  slot.loading = true;
  slot.timer = config_.loadLatency;
}

bool TestAdNetwork::Show(AdFormat format, ClosedCallback onClosed) {
  if (format == AdFormat::kBanner || showing_ || !IsLoaded(format))
    return false;
  BeginLoad(format);
  showing_ = format;
  showTimer_ = config_.displaySeconds;
  onClosed_ = std::move(onClosed);
  return true;
}

void TestAdNetwork::CloseShowing() {
  if (showing_)
    Close(false);
}

void TestAdNetwork::Close(bool completed) {
  // Settle first: the callback may well ask for the next advert.
  ClosedCallback callback = std::move(onClosed_);
  onClosed_ = nullptr;
  showing_.reset();
  if (callback)
    callback(completed);
}

void TestAdNetwork::ShowBanner() {
  bannerWanted_ = true;
}

void TestAdNetwork::HideBanner() {
  bannerWanted_ = false;
}

void TestAdNetwork::Step(float unscaledDelta, eng::Random& random) {
  for (AdFormat format : {AdFormat::kBanner, AdFormat::kInterstitial, AdFormat::kRewardedVideo}) {
    Slot& slot = SlotOf(format);
    if (!slot.loading)
      continue;
    // With a latency of 1.0 and steps of 0.4 the timer goes 0.6, 0.2, -0.2, so the attempt ends on
    // the third step. The overshoot is dropped, not taken off a retry.
    slot.timer -= unscaledDelta;
    if (slot.timer > 0.0f)
      continue;
    const float fill = config_.FillRate(format);
    // A draw lands on [0, 1] inclusive, so a full fill rate must not depend on it.
    const bool filled = fill >= 1.0f || (fill > 0.0f && random.Value() < fill);
    if (filled) {
      slot.loading = false;
      slot.loaded = true;
    } else {
      slot.timer = config_.loadLatency;
    }
  }

  if (showing_) {
    showTimer_ -= unscaledDelta;
    if (showTimer_ <= 0.0f) {
      const bool completed =
          *showing_ != AdFormat::kRewardedVideo || config_.rewardedVideoCompletes;
      // Stays the last act of the step, so an advert shown from the callback keeps its full
      // display time.
      Close(completed);
    }
  }
}

}  // namespace orbel
