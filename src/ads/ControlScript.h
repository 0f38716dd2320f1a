#pragma once

#include <string>
#include <vector>

#include "ads/AdsProvider.h"
#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class Dropdown;
class Text;
}  // namespace eng

namespace orbel {

class AdsController;

/// The providers' test screen: one drop-down list picks a provider (or "All") and another an
/// advert type; the chosen provider alone is left enabled on the facade, and a label says whether
/// the facade has an advert of the chosen type ready. Selection changes are written to the
/// advertising layer's on-screen log.
class ControlScript : public eng::Component, public eng::Inspectable {
 public:
  /// The last option of `adsProvider`: every provider enabled.
  static constexpr const char* kAllProviders = "All";
  static constexpr const char* kReady = "Ready";
  static constexpr const char* kNotReady = "Not ready";

  /// Filled on the first run with each provider's object name, then "All" (scene-set).
  eng::Ref<eng::Dropdown> adsProvider;
  /// Filled on the first run with the four advert type names in their order (scene-set).
  eng::Ref<eng::Dropdown> adType;
  /// The facade's providers, taken on the first run; `adsProvider`'s options follow this order.
  std::vector<eng::Ref<AdsProvider>> providers;
  eng::Ref<AdsController> adsController;
  /// Shows "Ready" or "Not ready" for the chosen type (scene-set).
  eng::Ref<eng::Text> lblReady;

  /// The advert type chosen in `adType` (a banner while there is no list).
  AdsProvider::AdType SelectedType() const;
  /// The provider chosen in `adsProvider`, or null for "All" (also while there is no list).
  AdsProvider* SelectedProvider() const;
  /// Enables the chosen provider alone (every provider for "All"), then refreshes `lblReady`.
  void ApplySelection();
  /// Applies the selection and asks the facade for an advert of the chosen type.
  void ShowAd();
  /// Loads the scene with this build index.
  void LoadScene(int index);

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void FillLists();
  void Log(const std::string& line);
};

}  // namespace orbel
