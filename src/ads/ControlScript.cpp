/*
 * Turns two drop-down lists into calls on the advertising facade. Start takes the facade, copies
 * its providers into a list and builds the options in that same order, so an option's index
 * doubles as an index into the providers, and the last option stands for all of them. From then on
 * each frame, each list change and each ShowAd call goes through ApplySelection, which switches
 * providers on or off and then refreshes the ready label. The lists, the label and the facade are
 * checked before use, so the screen also runs with some of them unset.
 */
#include "ads/ControlScript.h"

#include <iterator>
#include <string>

#include <fmt/format.h>

#include "ads/AdsController.h"
#include "ads/Logger.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "game/InspectRef.h"

namespace orbel {

namespace {

// FillLists adds the type options in this order and SelectedType indexes the array with the list's
// value, so option 2 means skipablevideo. Reordering changes both together.
constexpr AdsProvider::AdType kTypes[] = {
    AdsProvider::AdType::banner, AdsProvider::AdType::interstitial,
    AdsProvider::AdType::skipablevideo, AdsProvider::AdType::unskipablevideo};

/// The option shown at `index`, or empty when the list has none there.
std::string OptionAt(const eng::Dropdown& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.options.size()))
    return {};
  return list.options[static_cast<size_t>(index)];
}

}  // namespace

void ControlScript::Start() {
  // Must come before FillLists, which copies the providers from the facade.
  adsController = &AdsController::Instance();
  Log(fmt::format("Time scale {}", engine().time().timeScale()));
  engine().time().SetTimeScale(1.0f);
  FillLists();

  // Listened to only after the lists are filled, so the initial choice is not logged.
  const eng::Ref<ControlScript> self(this);
  if (eng::Dropdown* list = adsProvider.get()) {
    // The listener holds a checked reference rather than a bare `this`, so a change that arrives
    // once this component or its list is gone does nothing.
    list->onValueChanged.AddListener([self](int index) {
      if (!self || !self->adsProvider)
        return;
      self->Log("AdsProvider selected " + OptionAt(*self->adsProvider, index));
      self->ApplySelection();
    });
  }
  if (eng::Dropdown* list = adType.get()) {
    list->onValueChanged.AddListener([self](int index) {
      if (!self || !self->adType)
        return;
      self->Log("AdType selected " + OptionAt(*self->adType, index));
      self->ApplySelection();
    });
  }
}

void ControlScript::FillLists() {
  if (eng::Dropdown* list = adType.get()) {
    list->ClearOptions();
    std::vector<std::string> names;
    for (AdsProvider::AdType type : kTypes)
      names.emplace_back(AdsProvider::AdTypeName(type));
    list->AddOptions(names);
    list->SetValueWithoutNotify(0);
  }
  // Copied once, on the first run; a provider the facade gains later is not listed or switched
  // here.
  providers = adsController ? adsController->providers : std::vector<eng::Ref<AdsProvider>>{};
  if (eng::Dropdown* list = adsProvider.get()) {
    list->ClearOptions();
    std::vector<std::string> names;
    // An empty reference still adds an empty name, because skipping it would shift later options
    // away from their providers.
    for (const eng::Ref<AdsProvider>& p : providers)
      names.push_back(p ? p->gameObject().name() : std::string());
    names.emplace_back(kAllProviders);
    list->AddOptions(names);
    // Selects "All": with three providers their names take options 0 to 2 and "All" is option 3,
    // equal to the provider count.
    list->SetValueWithoutNotify(static_cast<int>(providers.size()));
  }
}

void ControlScript::Update() {
  // Repeated each frame so the label follows adverts as they become ready; it also overrides any
  // provider switch made elsewhere.
  ApplySelection();
}

AdsProvider::AdType ControlScript::SelectedType() const {
  const eng::Dropdown* list = adType.get();
  if (list == nullptr)
    return AdsProvider::AdType::banner;
  const int index = list->value();
  return index >= 0 && index < static_cast<int>(std::size(kTypes)) ? kTypes[index]
                                                                   : AdsProvider::AdType::banner;
}

// A null result does not by itself mean "All": a listed provider whose reference is empty gives
// null too. ApplySelection therefore works out "All" from the index.
AdsProvider* ControlScript::SelectedProvider() const {
  const eng::Dropdown* list = adsProvider.get();
  if (list == nullptr)
    return nullptr;
  const int index = list->value();
  if (index < 0 || index >= static_cast<int>(providers.size()))
    return nullptr;
  return providers[static_cast<size_t>(index)].get();
}

void ControlScript::ApplySelection() {
  // 1. The providers: the chosen one alone, or all of them.
  const bool all = !adsProvider || adsProvider->value() >= static_cast<int>(providers.size());
  AdsProvider* chosen = SelectedProvider();
  for (const eng::Ref<AdsProvider>& ref : providers) {
    if (AdsProvider* p = ref.get())
      p->SetEnabled(all || p == chosen);
  }
  // 2. Whether the facade has the chosen type ready with those providers.
  if (eng::Text* label = lblReady.get()) {
    // Asked after the loop above, so the answer reflects the providers just switched.
    const bool ready = adsController && adsController->IsAdReady(SelectedType());
    label->text = ready ? kReady : kNotReady;
  }
}

void ControlScript::ShowAd() {
  // Brings the provider switches in line with the lists before the facade picks an advert.
  ApplySelection();
  if (AdsController* facade = adsController.get())
    facade->ShowAd(SelectedType());
}

void ControlScript::LoadScene(int index) {
  engine().scenes().LoadScene(index);
}

void ControlScript::Log(const std::string& line) {
  Logger::Instance().Log(line);
}

void ControlScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("adsProvider", InspectTarget(adsProvider));
  sink.Reference("adType", InspectTarget(adType));
  for (size_t i = 0; i < providers.size(); ++i)
    sink.Reference("providers[" + std::to_string(i) + "]", InspectTarget(providers[i]));
  sink.Reference("adsController", InspectTarget(adsController));
  sink.Reference("lblReady", InspectTarget(lblReady));
  sink.Field("selectedProvider", adsProvider ? OptionAt(*adsProvider, adsProvider->value()) : "");
  sink.Field("selectedType", AdsProvider::AdTypeName(SelectedType()));
}

}  // namespace orbel
