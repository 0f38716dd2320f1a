#include "scenes/Advertising.h"

#include "ads/AdsController.h"
#include "ads/AdsSettings.h"
#include "ads/DisplayAdsProvider.h"
#include "ads/OwnAdsProvider.h"
#include "ads/VideoAdsProvider.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "scenes/UiKit.h"

namespace orbel {

namespace {

/// A provider on its own child of the facade; the child's name keys its chance in the ad
/// settings ("DisplayCHANCE", "VideoCHANCE").
template <typename Provider>
Provider& AddProvider(eng::Scene& scene, AdsController& controller, const char* name, float chance,
                      bool inParityPass = true) {
  eng::GameObject& child = scene.CreateObject(name);
  child.transform().SetParent(&controller.transform(), false);
  auto& provider = child.AddComponent<Provider>();
  provider.provider = name;
  provider.chance = chance;
  provider.onOdd = inParityPass;
  provider.onEven = inParityPass;
  controller.providers.emplace_back(provider);
  return provider;
}

/// A full-screen picture holder of the cross-promotion layer; a tap opens the promoted game.
eng::Image& PromotionPicture(eng::Scene& scene, eng::GameObject& canvas, const char* name,
                             OwnAdsProvider& own) {
  auto& image = ui::FillPicture(scene, canvas, name, {1, 1, 1, 1});
  image.gameObject().AddComponent<eng::Button>().onClick.AddListener(
      [target = eng::Ref<OwnAdsProvider>(own)] {
        if (target)
          target->GoToUrl();
      });
  return image;
}

/// The game's own adverts: their canvas (above everything, kept across scenes like the facade)
/// with both picture holders and a close button.
void AddCrossPromotion(eng::Scene& scene, AdsController& controller) {
  // Only when the other networks have nothing to show.
  auto& own = AddProvider<OwnAdsProvider>(scene, controller, "Own", 0.0f, false);
  eng::GameObject& canvas = ui::CanvasRoot(scene, "OwnAdsCanvas", 100);
  scene.engine().DontDestroyOnLoad(canvas);
  own.adCanvas = canvas.GetComponent<eng::Canvas>();
  own.imgVertical = PromotionPicture(scene, canvas, "Vertical", own);
  own.imgHorizontal = PromotionPicture(scene, canvas, "Horizontal", own);
  const glm::vec2 closeSize{90, 90};
  auto& close = ui::Rect(scene, canvas, "BtnClose", {1.0f, 1.0f}, {-20, -20}, closeSize);
  close.AddComponent<eng::Image>().color = {0.1f, 0.1f, 0.1f, 0.8f};
  close.AddComponent<eng::Button>().onClick.AddListener([target = eng::Ref<OwnAdsProvider>(own)] {
    if (target)
      target->Close();
  });
  ui::Caption(scene, close, "X", closeSize, 48);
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
  AddCrossPromotion(scene, controller);
  // The settings: the last good copy in the data folder (no settings server is configured;
  // `adsSettingsURL` names one when there is). The facade waits for them before it starts.
  eng::GameObject& settingsObject = scene.CreateObject("AdsSettings");
  settingsObject.transform().SetParent(&object.transform(), false);
  auto& settings = settingsObject.AddComponent<AdsSettings>();
  settings.loadOnStart = true;
  controller.adsSettings = settings;
  return controller;
}

}  // namespace orbel
