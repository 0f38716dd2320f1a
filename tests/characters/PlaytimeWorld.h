#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "characters/AILocationSelectorScript.h"
#include "characters/JumpRopeScript.h"
#include "characters/PlaytimeScript.h"
#include "characters/WanderLocations.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClockAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/Text.h"
#include "input/InputManager.h"
#include "player/CameraScript.h"
#include "player/PlayerScript.h"
#include "support/TempDir.h"

namespace orbel::test {

/// Records every voice line that is still to be heard at the end of a frame: the names of the
/// clips of voices started since the last frame. Lines stopped in the frame they began are not
/// heard and not recorded.
class SaidProbe : public eng::Component {
 public:
  std::vector<std::string> said;

  /// Lines said since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(said);
    return out;
  }

 protected:
  void LateUpdate() override {
    auto& clock = dynamic_cast<eng::ClockAudioBackend&>(engine().audio().backend());
    const eng::VoiceId last = next_;
    for (eng::VoiceId id = last; id < last + 64; ++id) {
      const eng::ClockAudioBackend::Voice* voice = clock.Find(id);
      if (voice == nullptr)
        continue;
      next_ = id + 1;
      if (voice->state == eng::VoiceState::kPlaying)
        said.push_back(voice->clip->name());
    }
  }

 private:
  eng::VoiceId next_ = 1;
};

/// Playtime, the player and the jump-rope screen on a wide floor with a navigation mesh:
///
///     z
///     ^         wall at z = 20 from x = -40 to 40, 10 high
///  60 +--------------------------+
///     |      ########            |
///     |  player        Playtime  |   player (0, 1, 0), Playtime (30, 1, 0)
/// -60 +--------------------------+--> x
///    -60                         60
///
/// Playtime's agent puts its position 1 unit above the mesh, level with the player's position;
/// its sight ray starts inside its own trigger volume, which does not stop it. The
/// player floats without gravity, as the player's rigid body leaves its position to the script.
/// The camera's gravity and jump speed are 0, so a test sets `cam->jumpHeight` and it stays
/// (a height of 0 or below reads as 0). Playtime starts inactive: `Activate()` wakes it the way
/// spoop mode does.
class PlaytimeWorld {
 public:
  static constexpr float kDt = 1.0f / 64.0f;  // frames that end whole and half seconds exactly
  static constexpr float kEyeLevel = 1.0f;
  static inline const glm::vec3 kPlaytimeStart{30.0f, kEyeLevel, 0.0f};
  static constexpr float kClipSeconds = 0.25f;

  eng::test::TempDir dir;
  eng::Engine engine;

  eng::GameObject* playerObject = nullptr;
  PlayerScript* player = nullptr;
  CameraScript* cam = nullptr;
  eng::GameObject* playtimeObject = nullptr;
  PlaytimeScript* playtime = nullptr;
  eng::NavMeshAgent* agent = nullptr;
  eng::AudioSource* voice = nullptr;
  AILocationSelectorScript* selector = nullptr;
  eng::GameObject* marker = nullptr;
  std::vector<eng::GameObject*> locations;
  eng::GameObject* screen = nullptr;
  JumpRopeScript* jumpRope = nullptr;
  eng::Text* jumpCount = nullptr;
  eng::Animator* rope = nullptr;
  SaidProbe* said = nullptr;

  explicit PlaytimeWorld(unsigned seed = 11) : engine(Config(dir, seed)) {
    InputManager& input = InputManager::Instance();
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X"})
      input.AddAxis(axis);
    for (const char* button : {"Run", "Look Behind", "Jump"})
      input.AddButton(button);

    Box("Floor", {0.0f, -0.5f, 0.0f}, {120.0f, 1.0f, 120.0f});
    Box("Wall", {0.0f, 5.0f, 20.0f}, {80.0f, 10.0f, 1.0f});
    engine.nav().Bake();

    playerObject = &engine.CreateObject("Player");
    playerObject->SetTag("Player");
    playerObject->transform().SetPosition({0.0f, kEyeLevel, 0.0f});
    auto& body = playerObject->AddComponent<eng::RigidBody>();
    body.SetUseGravity(false);
    body.SetFreezeRotation(true);
    playerObject->AddComponent<eng::CapsuleCollider>();
    player = &playerObject->AddComponent<PlayerScript>();
    player->walkSpeed = 10.0f;
    player->runSpeed = 16.0f;
    player->slowSpeed = 4.0f;
    player->maxStamina = 100.0f;
    player->staminaRate = 10.0f;

    eng::GameObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.transform().SetPosition({0.0f, kEyeLevel + 1.0f, 0.0f});
    cam = &cameraObject.AddComponent<CameraScript>();
    cam->player = playerObject;
    cam->ps = player;

    marker = &engine.CreateObject("WanderTarget");
    selector = &marker->AddComponent<AILocationSelectorScript>();
    SetLocations({{40.0f, 0.0f, -40.0f}, {-40.0f, 0.0f, -40.0f}, {40.0f, 0.0f, 40.0f}});

    playtimeObject = &engine.CreateObject("Playtime");
    playtimeObject->SetActive(false);
    playtimeObject->transform().SetPosition(kPlaytimeStart);
    auto& capsule = playtimeObject->AddComponent<eng::CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(2.0f);
    capsule.SetTrigger(true);
    agent = &playtimeObject->AddComponent<eng::NavMeshAgent>();
    agent->acceleration = 1000.0f;  // at full speed within a physics step
    agent->radius = 0.5f;
    agent->baseOffset = kEyeLevel;
    voice = &playtimeObject->AddComponent<eng::AudioSource>();
    playtime = &playtimeObject->AddComponent<PlaytimeScript>();
    playtime->player = &playerObject->transform();
    playtime->ps = player;
    playtime->wanderTarget = &marker->transform();
    playtime->wanderer = selector;
    for (std::size_t i = 0; i < playtime->aud_Numbers.size(); ++i)
      playtime->aud_Numbers[i] = Clip("number" + std::to_string(i + 1));
    playtime->aud_Random[0] = Clip("random0");
    playtime->aud_Random[1] = Clip("random1");
    playtime->aud_Oops = Clip("oops");
    playtime->aud_LetsPlay = Clip("letsPlay");
    playtime->aud_Congrats = Clip("congrats");
    playtime->aud_ReadyGo = Clip("readyGo");
    player->playtime = playtime;

    screen = &engine.CreateObject("JumpRopeScreen");
    screen->SetActive(false);
    jumpRope = &screen->AddComponent<JumpRopeScript>();
    eng::GameObject& countObject = engine.CreateObject("JumpCount");
    countObject.transform().SetParent(&screen->transform(), false);
    jumpCount = &countObject.AddComponent<eng::Text>();
    eng::GameObject& ropeObject = engine.CreateObject("Rope");
    ropeObject.transform().SetParent(&screen->transform(), false);
    rope = &ropeObject.AddComponent<eng::Animator>();
    auto controller = std::make_shared<eng::AnimatorController>();
    controller->AddParameter("ActivateJumpRope", eng::AnimatorController::ParameterType::kTrigger);
    controller->AddState("still", {});
    controller->AddState("swing", {});
    controller->AddTransition(
        {.to = "swing",
         .conditions = {eng::AnimatorController::Condition::Trigger("ActivateJumpRope")}});
    rope->controller = controller;
    jumpRope->jumpCount = jumpCount;
    jumpRope->rope = rope;
    jumpRope->cs = cam;
    jumpRope->ps = player;
    jumpRope->playtime = playtime;
    player->jumpRopeScreen = screen;

    said = &engine.CreateObject("Ears").AddComponent<SaidProbe>();
  }

  /// Replaces the wander locations with markers at these points.
  void SetLocations(const std::vector<glm::vec3>& points) {
    ReplaceWanderLocations(engine, *selector, locations, points);
  }

  /// Wakes Playtime; its first run is in the next frame.
  void Activate() { playtimeObject->SetActive(true); }
  void Frame(float dt = kDt) { engine.RunFrame(dt); }
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(dt);
  }
  /// Runs frames until `done` holds, at most `limit` of them; true when it held.
  bool FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done())
        return true;
      Frame();
    }
    return done();
  }
  /// Frames of `seconds`, rounded to whole frames.
  static int FramesFor(float seconds) { return static_cast<int>(seconds / kDt + 0.5f); }

  void PlacePlayer(const glm::vec3& p) { playerObject->transform().SetPosition(p); }
  glm::vec3 PlayerPosition() const { return playerObject->transform().position(); }
  glm::vec3 PlaytimePosition() const { return playtimeObject->transform().position(); }
  /// Behind the wall, out of Playtime's sight.
  void HidePlayer() { PlacePlayer({0.0f, kEyeLevel, 40.0f}); }
  /// Puts Playtime at `p` (on the mesh, at eye level) at once.
  void PlacePlaytime(const glm::vec3& p) {
    agent->Warp(p);
    playtimeObject->transform().SetPosition({p.x, kEyeLevel, p.z});
  }

  static std::shared_ptr<eng::AudioClip> Clip(const std::string& name) {
    constexpr int kRate = 1000;
    return eng::AudioClip::FromSamples(
        name, std::vector<float>(static_cast<std::size_t>(kClipSeconds * kRate)), 1, kRate);
  }

 private:
  static eng::EngineConfig Config(const eng::test::TempDir& d, unsigned seed) {
    eng::EngineConfig config;
    config.dataDir = d.path();
    config.seed = seed;
    return config;
  }

  eng::GameObject& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size) {
    eng::GameObject& o = engine.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<eng::BoxCollider>().SetSize(size);
    return o;
  }
};

/// Distance across the floor, ignoring height.
inline float AcrossFloor(const glm::vec3& a, const glm::vec3& b) {
  return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

}  // namespace orbel::test
