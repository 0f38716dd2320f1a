#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace orbel {

class CameraScript;
class GameControllerScript;
class MathGameScript;
class OrbelScript;
class PlayerScript;

/// The school scene's registry of its central components, so that objects made with the scene
/// find them without wiring of their own. It records itself before anything in its scene starts.
class DataBase : public eng::Component, public eng::Inspectable {
 public:
  /// The registry of the loaded school scene; null once that registry is gone.
  static DataBase* instance;

  eng::Ref<GameControllerScript> gameController;
  eng::Ref<OrbelScript> orbel;
  eng::Ref<PlayerScript> player;
  eng::Ref<CameraScript> cam;
  eng::Ref<MathGameScript> mathGame;

  ~DataBase() override;

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace orbel
