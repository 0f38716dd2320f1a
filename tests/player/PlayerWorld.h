#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "characters/Billboard.h"
#include "characters/OrbelScript.h"
#include "characters/PlaytimeScript.h"
#include "doors/DoorScript.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Slider.h"
#include "game/GameControllerScript.h"
#include "input/InputManager.h"
#include "player/CameraScript.h"
#include "player/FacultyTriggerScript.h"
#include "player/PlayerScript.h"
#include "support/TempDir.h"

namespace orbel::test {

using PlayerTempDir = eng::test::TempDir;

/// The player and what it touches, wired the way the school scene wires them, with everything
/// the player does not own kept still (the characters' and the door's own scripts are disabled;
/// only their fields are read).
///
/// The player stands at (0, 1, 0) facing +Z with nothing in front of it along the Z axis. The
/// teacher, Playtime, the office trigger, a faculty-only room and the sweeping character wait
/// well away from that path until a test moves them. Frames are one physics step (0.02 s) long,
/// so every frame runs exactly one `FixedUpdate` followed by its trigger calls, then `Update`.
class PlayerWorld {
 public:
  static constexpr float kDt = 0.02f;
  static constexpr float kWalk = 10.0f;
  static constexpr float kRun = 16.0f;
  static constexpr float kSlow = 4.0f;
  static constexpr float kMaxStamina = 100.0f;
  static constexpr float kStaminaRate = 10.0f;
  /// Camera position minus player position at the start.
  static inline const glm::vec3 kCameraOffset{0.25f, 4.0f, 0.0f};

  PlayerTempDir dir;
  eng::Engine engine;

  eng::GameObject* playerObject = nullptr;
  PlayerScript* player = nullptr;
  eng::RigidBody* body = nullptr;
  eng::Slider* staminaBar = nullptr;
  eng::GameObject* jumpRopeScreen = nullptr;
  eng::GameObject* cameraObject = nullptr;
  CameraScript* cam = nullptr;
  GameControllerScript* gc = nullptr;
  eng::GameObject* orbelObject = nullptr;
  Billboard* billboard = nullptr;
  eng::GameObject* playtimeObject = nullptr;
  PlaytimeScript* playtime = nullptr;
  eng::GameObject* officeTrigger = nullptr;
  DoorScript* door = nullptr;
  eng::GameObject* facultyRoom = nullptr;
  eng::GameObject* sweepObject = nullptr;

  /// `mouseSensitivity` is stored under "MouseSensitivity" before the player first runs; without
  /// one the key is absent.
  explicit PlayerWorld(std::optional<float> mouseSensitivity = std::nullopt) : engine(Config(dir)) {
    if (mouseSensitivity)
      engine.prefs().SetFloat("MouseSensitivity", *mouseSensitivity);
    engine.BeginBuild();
    Build();
    engine.EndBuild();
  }

  static InputManager& Input() { return InputManager::Instance(); }

  void Frame(float dt = kDt) { engine.RunFrame(dt); }
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(dt);
  }

  /// Holds or releases a button. Reports apply at the end of a frame, so this runs that frame;
  /// the button reads as held from the next frame on (and as down in that frame only).
  void SetButtonBeforeNextFrame(const std::string& button, bool held) {
    Input().SetButton(button, held);
    Frame();
  }

  /// A static trigger box named `name` centred at `position`.
  eng::GameObject& TriggerBox(const std::string& name, const glm::vec3& position,
                              const glm::vec3& size) {
    eng::GameObject& o = engine.CreateObject(name);
    o.transform().SetPosition(position);
    auto& box = o.AddComponent<eng::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(true);
    return o;
  }

  void PlacePlayer(const glm::vec3& p) { playerObject->transform().SetPosition(p); }
  glm::vec3 PlayerPosition() const { return playerObject->transform().position(); }
  glm::vec3 Velocity() const { return body->velocity(); }
  float Speed() const { return glm::length(body->velocity()); }

 private:
  static eng::EngineConfig Config(const PlayerTempDir& d) {
    eng::EngineConfig cfg;
    cfg.dataDir = d.path();
    cfg.seed = 3;
    return cfg;
  }

  void Build() {
    InputManager& input = InputManager::Instance();
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X"})
      input.AddAxis(axis);
    for (const char* button : {"Run", "Look Behind", "Jump"})
      input.AddButton(button);

    // The player floats: no gravity and nothing underneath, so its velocity is exactly what the
    // script set.
    playerObject = &engine.CreateObject("Player");
    playerObject->SetTag("Player");
    playerObject->transform().SetPosition({0.0f, 1.0f, 0.0f});
    body = &playerObject->AddComponent<eng::RigidBody>();
    body->SetUseGravity(false);
    body->SetFreezeRotation(true);
    playerObject->AddComponent<eng::CapsuleCollider>();
    player = &playerObject->AddComponent<PlayerScript>();
    player->walkSpeed = kWalk;
    player->runSpeed = kRun;
    player->slowSpeed = kSlow;
    player->maxStamina = kMaxStamina;
    player->staminaRate = kStaminaRate;

    eng::GameObject& bar = engine.CreateObject("StaminaBar");
    staminaBar = &bar.AddComponent<eng::Slider>();
    staminaBar->minValue = 0.0f;
    staminaBar->maxValue = 100.0f;
    player->staminaBar = staminaBar;

    jumpRopeScreen = &engine.CreateObject("JumpRopeScreen");
    jumpRopeScreen->SetActive(false);
    player->jumpRopeScreen = jumpRopeScreen;

    cameraObject = &engine.CreateObject("Main Camera");
    cameraObject->transform().SetPosition(glm::vec3(0.0f, 1.0f, 0.0f) + kCameraOffset);
    cam = &cameraObject->AddComponent<CameraScript>();
    cam->player = playerObject;
    cam->ps = player;
    cam->initVelocity = 5.0f;
    cam->gravity = 20.0f;

    // Only `debugMode` is read; the controller itself never runs here.
    eng::GameObject& controller = engine.CreateObject("GameController");
    controller.SetActive(false);
    gc = &controller.AddComponent<GameControllerScript>();
    player->gc = gc;

    // The teacher, its billboard on a child picture.
    orbelObject = &TriggerBox("Orbel", {50.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f});
    auto& orbel = orbelObject->AddComponent<OrbelScript>();
    orbel.SetEnabled(false);
    eng::GameObject& picture = engine.CreateObject("Picture");
    picture.transform().SetParent(&orbelObject->transform(), false);
    billboard = &picture.AddComponent<Billboard>();
    player->orbel = &orbel;
    cam->orbel = &orbelObject->transform();

    playtimeObject = &TriggerBox("Playtime", {-50.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f});
    playtime = &playtimeObject->AddComponent<PlaytimeScript>();
    playtime->SetEnabled(false);
    player->playtime = playtime;

    officeTrigger = &TriggerBox("Office Trigger", {0.0f, 1.0f, -50.0f}, {4.0f, 4.0f, 4.0f});
    eng::GameObject& officeDoor = engine.CreateObject("Door");
    officeDoor.transform().SetPosition({0.0f, 1.0f, -47.0f});
    door = &officeDoor.AddComponent<DoorScript>();
    door->SetEnabled(false);
    player->door = door;

    facultyRoom = &TriggerBox("FacultyRoom", {20.0f, 1.0f, 10.0f}, {4.0f, 4.0f, 4.0f});
    facultyRoom->AddComponent<FacultyTriggerScript>().ps = player;

    sweepObject = &TriggerBox("Gotta Sweep", {-20.0f, 1.0f, -20.0f}, {1.0f, 2.0f, 1.0f});
  }
};

/// Delivers the trigger calls of a contact directly, for cases that are about the player's rules
/// rather than about where things stand.
struct Contact {
  static eng::Collider& Of(eng::GameObject& o) { return *o.GetComponent<eng::Collider>(); }
  static void Enter(PlayerScript& p, eng::GameObject& other) {
    eng::ComponentCalls::TriggerEnter(p, Of(other));
  }
  static void Stay(PlayerScript& p, eng::GameObject& other) {
    eng::ComponentCalls::TriggerStay(p, Of(other));
  }
  static void Exit(PlayerScript& p, eng::GameObject& other) {
    eng::ComponentCalls::TriggerExit(p, Of(other));
  }
};

}  // namespace orbel::test
