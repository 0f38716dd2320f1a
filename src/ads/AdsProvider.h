#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace orbel {

class AdsSettings;

/// Base of the components that show adverts for the facade. The base shows nothing and is
/// never ready; each network or the game's own adverts derive from it.
class AdsProvider : public eng::Component, public eng::Inspectable {
 public:
  enum class AdType { banner = 0, interstitial = 1, skipablevideo = 2, unskipablevideo = 3 };

  /// "banner", "interstitial", "skipablevideo" or "unskipablevideo".
  static const char* AdTypeName(AdType type);

  /// Display name used in log lines.
  std::string provider;
  /// Per-frame hook; the facade runs it every frame once it is ready.
  std::function<void()> update;
  /// [percent, 0..100] weight in the facade's parity pass.
  float chance = 0.0f;
  /// Takes part in the parity pass when the facade's advert count is odd.
  bool onOdd = false;
  /// Takes part in the parity pass when the facade's advert count is even.
  bool onEven = false;

  virtual void Init();
  /// Shows an advert of `type`; `onFinish` gets true when it completed (for a rewarded video:
  /// the reward was earned), false otherwise. The base only initialises itself.
  virtual void ShowAd(AdType type, std::function<void(bool)> onFinish);
  virtual void HideAd(AdType type);
  virtual bool IsAdReady(AdType type);
  virtual bool IsBannerShowing();
  virtual void HideBanner();

  void SetSettings(eng::Ref<AdsSettings> settings);

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  bool inited = false;
  eng::Ref<AdsSettings> adsSettings;
};

}  // namespace orbel
