#include "scenes/Advertising.h"

#include "ads/AdsController.h"
#include "ads/DisplayAdsProvider.h"
#include "ads/VideoAdsProvider.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace orbel {

namespace {

/// A provider on its own child of the facade; the child's name keys its chance in the ad
/// settings ("DisplayCHANCE", "VideoCHANCE").
template <typename Provider>
Provider& AddProvider(eng::Scene& scene, AdsController& controller, const char* name,
                      float chance) {
  eng::GameObject& child = scene.CreateObject(name);
  child.transform().SetParent(&controller.transform(), false);
  auto& provider = child.AddComponent<Provider>();
  provider.provider = name;
  provider.chance = chance;
  provider.onOdd = true;
  provider.onEven = true;
  controller.providers.emplace_back(provider);
  return provider;
}

}  // namespace

AdsController& EnsureAdvertising(eng::Scene& scene) {
  if (AdsController* existing = AdsController::instance.get())
    return *existing;
  if (AdsController* found = scene.engine().FindComponent<AdsController>(true))
    return *found;
  eng::GameObject& object = scene.CreateObject("AdsController");
  auto& controller = object.AddComponent<AdsController>();
  // Half of the adverts go to the display network when it is ready; the rest, and whatever it
  // cannot show, to the video network.
  AddProvider<DisplayAdsProvider>(scene, controller, "Display", 50.0f);
  AddProvider<VideoAdsProvider>(scene, controller, "Video", 100.0f);
  return controller;
}

}  // namespace orbel
