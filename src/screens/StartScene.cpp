#include "screens/StartScene.h"

#include "ads/AdMediation.h"
#include "engine/core/Engine.h"

namespace orbel {

void StartScene::Start() {
  AdMediation& mediation = AdMediation::Instance();
  mediation.SetUserConsent(true);
  if (mediation.UserConsentWasSet())
    mediation.Initialize();
  // Asked for even without consent: whether it shows is the package's call.
  mediation.ShowBanner(AdMediation::BannerPosition::kBottom, AdMediation::BannerType::kSmartBanner);
}

void StartScene::Play() {
  engine().scenes().LoadScene(kPlayScene);
}

void StartScene::Inspect(eng::FieldSink& /*sink*/) const {}

}  // namespace orbel
