#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "ads/AdsController.h"
#include "ads/AdsProvider.h"
#include "characters/AILocationSelectorScript.h"
#include "characters/BullyScript.h"
#include "characters/WanderLocations.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClockAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameControllerScript.h"
#include "support/TempDir.h"

namespace orbel::test {

/// A rewarded-video network the test drives: it is ready when told, and reports the end of the
/// last video when `Finish` is called.
class FakeVideoProvider : public AdsProvider {
 public:
  bool videoReady = false;
  int videosShown = 0;
  std::function<void(bool)> lastOnFinish;

  void ShowAd(AdType type, std::function<void(bool)> onFinish) override {
    if (type != AdType::unskipablevideo)
      return;
    ++videosShown;
    lastOnFinish = std::move(onFinish);
  }
  bool IsAdReady(AdType type) override { return type == AdType::unskipablevideo && videoReady; }
  /// The video ends; `rewarded` tells whether it was watched to the end.
  void Finish(bool rewarded) {
    if (lastOnFinish)
      lastOnFinish(rewarded);
  }
};

/// An open floor without walls, the player at the origin looking along +Z through the main
/// camera, which rides on the player:
///
///     z
///  40 +   far hallway place      (0, 0, 40): 40 units from the player
///  25 +   Bully's scene place    (5, 0, 25): in view, within 30 units
///  10 +   near hallway place     (0, 0, 10)
///   0 +   player
///
/// The selector's table is [near, far, room]; with three entries the hallway picks are the
/// first two, so "room" (0, 0, 60) is never a place to appear. The Bully is made inactive;
/// `Activate()` wakes it the way spoop mode does. A game controller holds the item slots and a
/// facade with one fake video network serves the pass button.
class BullyWorld {
 public:
  static constexpr float kDt = 1.0f / 64.0f;
  static inline const glm::vec3 kScenePlace{5.0f, 0.0f, 25.0f};
  static inline const glm::vec3 kNear{0.0f, 0.0f, 10.0f};
  static inline const glm::vec3 kFar{0.0f, 0.0f, 40.0f};
  static inline const glm::vec3 kRoom{0.0f, 0.0f, 60.0f};
  /// [seconds] voice clips long enough to still play when a test looks.
  static constexpr float kClipLength = 20.0f;

  eng::test::TempDir dir;
  eng::Engine engine;

  eng::GameObject* playerObject = nullptr;
  eng::Camera* camera = nullptr;
  eng::GameObject* bullyObject = nullptr;
  BullyScript* bully = nullptr;
  eng::MeshRenderer* body = nullptr;
  eng::GameObject* passButton = nullptr;
  GameControllerScript* gc = nullptr;
  AdsController* ads = nullptr;
  FakeVideoProvider* videos = nullptr;
  AILocationSelectorScript* selector = nullptr;
  std::vector<eng::GameObject*> locations;

  explicit BullyWorld(unsigned seed = 7) : engine(Config(dir, seed)) {
    playerObject = &engine.CreateObject("Player");
    playerObject->SetTag("Player");
    auto& capsule = playerObject->AddComponent<eng::CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(2.0f);
    capsule.SetCenter({0.0f, 1.0f, 0.0f});
    eng::GameObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.transform().SetParent(&playerObject->transform(), false);
    cameraObject.transform().SetLocalPosition({0.0f, 1.5f, 0.0f});
    camera = &cameraObject.AddComponent<eng::Camera>();

    // The facade first, so the controller's first run finds it.
    eng::GameObject& adsObject = engine.CreateObject("AdsController");
    ads = &adsObject.AddComponent<AdsController>();
    videos = &adsObject.AddComponent<FakeVideoProvider>();
    videos->provider = "Fake";
    ads->providers.emplace_back(videos);

    eng::GameObject& gcObject = engine.CreateObject("GameController");
    gc = &gcObject.AddComponent<GameControllerScript>();

    eng::GameObject& marker = engine.CreateObject("BullyTarget");
    selector = &marker.AddComponent<AILocationSelectorScript>();
    ReplaceWanderLocations(engine, *selector, locations, {kNear, kFar, kRoom});

    passButton = &engine.CreateObject("PassButton");
    passButton->SetActive(false);

    bullyObject = &engine.CreateObject("Bully");
    bullyObject->SetActive(false);
    bullyObject->SetLayer(eng::LayerMask::kIgnoreRaycastLayer);
    bullyObject->transform().SetPosition(kScenePlace);
    auto& volume = bullyObject->AddComponent<eng::CapsuleCollider>();
    volume.SetRadius(1.0f);
    volume.SetHeight(2.0f);
    volume.SetCenter({0.0f, 1.0f, 0.0f});
    volume.SetTrigger(true);
    auto& rigidBody = bullyObject->AddComponent<eng::RigidBody>();
    rigidBody.SetKinematic(true);
    rigidBody.SetUseGravity(false);
    bullyObject->AddComponent<eng::AudioSource>();
    eng::GameObject& picture = engine.CreateObject("Bully Picture");
    picture.transform().SetParent(&bullyObject->transform(), false);
    picture.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    body = &picture.AddComponent<eng::MeshRenderer>();

    bully = &bullyObject->AddComponent<BullyScript>();
    bully->player = &playerObject->transform();
    bully->gc = gc;
    bully->bullyRenderer = body;
    bully->wanderTarget = &marker.transform();
    bully->wanderer = selector;
    bully->aud_Taunts = {Clip("taunt0"), Clip("taunt1")};
    bully->aud_Thanks = {Clip("thanks0"), Clip("thanks1")};
    bully->aud_Denied = Clip("denied");
    bully->btnPass = passButton;
  }

  /// Wakes the Bully; its first run is in the next frame.
  void Activate() { bullyObject->SetActive(true); }
  void Frame(float dt = kDt) { engine.RunFrame(dt); }
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(dt);
  }
  /// Enough frames for a physics step and its trigger calls.
  void Step() { Frames(2); }

  void PlacePlayer(const glm::vec3& p) { playerObject->transform().SetPosition(p); }
  /// Turns the player (and the camera on it) to face `yawDegrees` from +Z.
  void TurnPlayer(float yawDegrees) {
    playerObject->transform().SetEulerAngles({0.0f, yawDegrees, 0.0f});
  }
  glm::vec3 BullyPosition() const { return bullyObject->transform().position(); }

  /// Wakes the Bully and runs frames until it has appeared.
  void WaitForAppearance() {
    if (!bullyObject->activeSelf()) {
      Activate();
      Frame();
    }
    for (int i = 0; i < 64 * 70 && !bully->active; ++i)
      Frame();
  }

  /// Voices of `clip` playing now.
  int Playing(const std::shared_ptr<eng::AudioClip>& clip) {
    auto& clock = dynamic_cast<eng::ClockAudioBackend&>(engine.audio().backend());
    int n = 0;
    // Voice ids are handed out from 1 upwards and never reused.
    for (eng::VoiceId id = 1; id < 4096; ++id) {
      const auto* voice = clock.Find(id);
      if (voice != nullptr && voice->clip == clip && voice->state == eng::VoiceState::kPlaying)
        ++n;
    }
    return n;
  }
  int PlayingAny(const std::array<std::shared_ptr<eng::AudioClip>, 2>& clips) {
    return Playing(clips[0]) + Playing(clips[1]);
  }

 private:
  static eng::EngineConfig Config(const eng::test::TempDir& dir, unsigned seed) {
    eng::EngineConfig config;
    config.dataDir = dir.path();
    config.seed = seed;
    return config;
  }
  static std::shared_ptr<eng::AudioClip> Clip(const std::string& name) {
    constexpr int kRate = 100;
    return eng::AudioClip::FromSamples(
        name, std::vector<float>(static_cast<std::size_t>(kClipLength * kRate)), 1, kRate);
  }
};

}  // namespace orbel::test
