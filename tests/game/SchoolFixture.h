#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "ads/AdMediation.h"
#include "characters/Billboard.h"
#include "characters/OrbelScript.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClockAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/DataBase.h"
#include "game/EntranceScript.h"
#include "game/GameControllerScript.h"
#include "game/NotebookScript.h"
#include "input/InputManager.h"
#include "player/CameraScript.h"
#include "player/PlayerScript.h"
#include "support/TempDir.h"

namespace orbel::test {

using TempDir = eng::test::TempDir;

/// A silent clip of `seconds`.
inline std::shared_ptr<eng::AudioClip> Clip(const std::string& name, float seconds) {
  const int rate = 1000;
  return eng::AudioClip::FromSamples(
      name, std::vector<float>(static_cast<std::size_t>(seconds * rate)), 1, rate);
}

inline eng::EngineConfig ConfigIn(const TempDir& dir) {
  eng::EngineConfig cfg;
  cfg.dataDir = dir.path();
  cfg.seed = 7;
  return cfg;
}

/// The pieces of a school, made in code the way the scene editor wires them: the player with
/// its body and capsule, the main camera, the controller with its labels and sound sources, the
/// registry, seven notebooks, the four exit gates, a teacher stub and the input manager.
/// Frames are 1/64 s, so timers of whole and half seconds end on exact frames.
class School {
 public:
  static constexpr float kDt = 1.0f / 64.0f;
  static constexpr int kNotebooks = 7;

  TempDir dir;
  eng::Engine engine;

  eng::GameObject* playerObject = nullptr;
  PlayerScript* player = nullptr;
  eng::RigidBody* body = nullptr;
  eng::GameObject* cameraObject = nullptr;
  CameraScript* cam = nullptr;
  eng::GameObject* controllerObject = nullptr;
  GameControllerScript* gc = nullptr;
  eng::AudioSource* audioDevice = nullptr;
  eng::AudioSource* schoolMusic = nullptr;
  eng::AudioSource* learnMusic = nullptr;
  eng::AudioSource* tutorOrbel = nullptr;
  eng::GameObject* orbelObject = nullptr;
  OrbelScript* orbel = nullptr;
  Billboard* billboard = nullptr;
  DataBase* registry = nullptr;
  eng::GameObject* quiz = nullptr;
  std::array<EntranceScript*, 4> entrances{};
  std::vector<NotebookScript*> notebooks;
  std::array<eng::GameObject*, 6>
      characters{};  // orbel, principal, crafters, playtime, sweep, bully
  eng::GameObject* quarter = nullptr;
  eng::GameObject* gameOverPanel = nullptr;
  eng::GameObject* btnContinue = nullptr;
  eng::GameObject* counterObject = nullptr;
  eng::GameObject* pauseText = nullptr;
  eng::GameObject* warning = nullptr;
  eng::GameObject* reticle = nullptr;
  eng::GameObject* red = nullptr;
  eng::GameObject* btnUse = nullptr;
  eng::Text* itemText = nullptr;
  eng::Text* notebookCount = nullptr;
  eng::RectTransform* itemSelect = nullptr;
  std::array<eng::RawImage*, 3> itemSlot{};
  std::array<std::shared_ptr<eng::Texture>, 8> icons;

  std::shared_ptr<eng::AudioClip> buzz = Clip("buzz", 10.0f);
  std::shared_ptr<eng::AudioClip> hang = Clip("hang", 1.0f);
  std::shared_ptr<eng::AudioClip> prize = Clip("prize", 1.0f);
  std::shared_ptr<eng::AudioClip> allNotebooks = Clip("allNotebooks", 1.0f);
  std::shared_ptr<eng::AudioClip> machineStart = Clip("machineStart", 1.0f);
  std::shared_ptr<eng::AudioClip> machineRev = Clip("machineRev", 0.5f);
  std::shared_ptr<eng::AudioClip> machineLoop = Clip("machineLoop", 1.0f);
  std::shared_ptr<eng::AudioClip> switchClip = Clip("switch", 1.0f);

  School() : engine(ConfigIn(dir)) {
    engine.scenes().Register("Launch", [](eng::Scene&) {});
    engine.scenes().Register("MainMenu", [](eng::Scene&) {});
    engine.scenes().Register("School", [this](eng::Scene& scene) { Build(scene); });
    engine.scenes().Register("Results", [](eng::Scene&) {});
    engine.LoadSceneNow("School");
  }

  /// The registered input names, as the school's on-screen controls register them.
  static InputManager& Input() { return InputManager::Instance(); }

  void Frame(float dt = kDt) { engine.RunFrame(dt); }
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(dt);
  }
  /// Reports a press of `button`; it is seen as pressed ("down") in the frame after next's
  /// first, i.e. this runs the frame that applies it, and the next frame is the one that reads it.
  void PressBeforeNextFrame(const std::string& button) {
    Input().SetButton(button, true);
    Frame();  // the end-of-frame step applies the report
  }
  /// Presses and releases `button`, running the frame in which it reads as down.
  void Press(const std::string& button) {
    PressBeforeNextFrame(button);
    Input().SetButton(button, false);
    Frame();  // reads as down here; the release applies at its end
  }

  int clockVoices() {
    return static_cast<int>(
        dynamic_cast<eng::ClockAudioBackend&>(engine.audio().backend()).voiceCount());
  }

  /// The player's position as a flat point; the player stands at the origin facing +Z.
  void PlacePlayer(const glm::vec3& p) { playerObject->transform().SetPosition(p); }

 private:
  eng::GameObject& Make(eng::Scene& scene, const std::string& name, bool active = true) {
    eng::GameObject& o = scene.CreateObject(name);
    o.SetActive(active);
    return o;
  }

  void Build(eng::Scene& scene) {
    InputManager& input = InputManager::Instance();
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X"})
      input.AddAxis(axis);
    for (const char* button : {"Run", "Look Behind", "Jump", "Action", "Use", "Pause", "Quit"})
      input.AddButton(button);

    // The player: body, capsule, and a trigger capsule for the exits and characters.
    playerObject = &Make(scene, "Player");
    playerObject->SetTag("Player");
    body = &playerObject->AddComponent<eng::RigidBody>();
    body->SetUseGravity(false);
    body->SetFreezeRotation(true);
    playerObject->AddComponent<eng::CapsuleCollider>();
    auto& sensor = playerObject->AddComponent<eng::CapsuleCollider>();
    sensor.SetTrigger(true);
    player = &playerObject->AddComponent<PlayerScript>();
    player->walkSpeed = 10.0f;
    player->runSpeed = 16.0f;
    player->slowSpeed = 4.0f;
    player->maxStamina = 100.0f;
    player->staminaRate = 10.0f;

    cameraObject = &Make(scene, "Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0.0f, 4.0f, 0.0f});
    cameraObject->AddComponent<eng::Camera>();
    cam = &cameraObject->AddComponent<CameraScript>();
    cam->player = playerObject;
    cam->ps = player;

    // The teacher stub, with its billboard on a child picture.
    orbelObject = &Make(scene, "Orbel", false);
    orbel = &orbelObject->AddComponent<OrbelScript>();
    eng::GameObject& picture = Make(scene, "Picture");
    picture.transform().SetParent(&orbelObject->transform());
    billboard = &picture.AddComponent<Billboard>();
    cam->orbel = &orbelObject->transform();
    player->orbel = orbel;

    controllerObject = &Make(scene, "GameController");
    audioDevice = &controllerObject->AddComponent<eng::AudioSource>();
    gc = &controllerObject->AddComponent<GameControllerScript>();
    player->gc = gc;
    gc->player = player;
    gc->playerTransform = &playerObject->transform();
    gc->cameraTransform = &cameraObject->transform();
    gc->orbel = orbelObject;
    gc->orbelScrpt = orbel;
    const char* names[] = {"Principal", "Crafters", "Playtime", "Gotta Sweep", "Bully"};
    characters[0] = orbelObject;
    for (int i = 0; i < 5; ++i)
      characters[i + 1] = &Make(scene, names[i], false);
    gc->principal = characters[1];
    gc->crafters = characters[2];
    gc->playtime = characters[3];
    gc->gottaSweep = characters[4];
    gc->bully = characters[5];
    gc->orbelTutor = &Make(scene, "OrbelTutor");
    quarter = &Make(scene, "Pickup_Quarter", false);
    gc->quarter = quarter;

    auto source = [&](const char* name) {
      auto& s = Make(scene, name).AddComponent<eng::AudioSource>();
      s.clip = Clip(name, 30.0f);
      return &s;
    };
    schoolMusic = source("SchoolMusic");
    learnMusic = source("LearnMusic");
    tutorOrbel = source("TutorOrbel");
    gc->schoolMusic = schoolMusic;
    gc->learnMusic = learnMusic;
    gc->tutorOrbel = tutorOrbel;
    gc->aud_buzz = buzz;
    gc->aud_Hang = hang;
    gc->aud_Prize = prize;
    gc->aud_AllNotebooks = allNotebooks;
    gc->aud_MachineStart = machineStart;
    gc->aud_MachineRev = machineRev;
    gc->aud_MachineLoop = machineLoop;
    gc->aud_Switch = switchClip;

    notebookCount = &Make(scene, "NotebookCount").AddComponent<eng::Text>();
    gc->notebookCount = notebookCount;
    pauseText = &Make(scene, "PauseText", false);
    gc->pauseText = pauseText;
    warning = &Make(scene, "Warning", false);
    gc->warning = warning;
    reticle = &Make(scene, "Reticle", false);
    gc->reticle = reticle;
    red = &Make(scene, "Red", false);
    gc->red = red;
    gameOverPanel = &Make(scene, "GameOverPanel", false);
    gc->gameOverPanel = gameOverPanel;
    btnContinue = &Make(scene, "BtnContinue");
    btnContinue->transform().SetParent(&gameOverPanel->transform());
    gc->btnContinue = btnContinue;
    counterObject = &Make(scene, "Counter");
    counterObject->transform().SetParent(&gameOverPanel->transform());
    gc->lblCounter = &counterObject->AddComponent<eng::Text>();

    // The item bar.
    for (int i = 0; i < 8; ++i) {
      icons[i] = std::make_shared<eng::Texture>(1, 1, std::vector<std::uint8_t>{0, 0, 0, 255},
                                                "icon" + std::to_string(i));
      gc->itemTextures[i] = icons[i];
    }
    for (int i = 0; i < 3; ++i) {
      itemSlot[i] = &Make(scene, "Slot" + std::to_string(i)).AddComponent<eng::RawImage>();
      itemSlot[i]->texture = icons[0];
      gc->itemSlot[i] = itemSlot[i];
    }
    itemText = &Make(scene, "ItemText").AddComponent<eng::Text>();
    gc->itemText = itemText;
    btnUse = &Make(scene, "BtnUse", false);
    gc->btnUse = btnUse;
    itemSelect = &Make(scene, "ItemSelect").AddComponent<eng::RectTransform>();
    gc->itemSelect = itemSelect;
    gc->itemSelectOffset = {-80, 0, 80};

    // The four exits, far apart along X.
    for (int i = 0; i < 4; ++i) {
      eng::GameObject& gate = Make(scene, "Entrance" + std::to_string(i));
      gate.transform().SetPosition({200.0f + 50.0f * static_cast<float>(i), 0.0f, 0.0f});
      entrances[i] = &gate.AddComponent<EntranceScript>();
      entrances[i]->gc = gc;
    }
    gc->entrance_0 = entrances[0];
    gc->entrance_1 = entrances[1];
    gc->entrance_2 = entrances[2];
    gc->entrance_3 = entrances[3];

    // The quiz stands in as a plain object; its own behaviour is not part of these tests.
    quiz = &Make(scene, "MathGame", false);

    // Notebooks in a row to the player's right, out of sight until a test turns the camera.
    for (int i = 0; i < kNotebooks; ++i) {
      eng::GameObject& nb = Make(scene, "Notebook");
      nb.transform().SetPosition({-100.0f, 0.0f, 10.0f * static_cast<float>(i)});
      auto& box = nb.AddComponent<eng::BoxCollider>();
      box.SetSize({1.0f, 1.0f, 1.0f});
      auto& script = nb.AddComponent<NotebookScript>();
      script.openingDistance = 15.0f;
      script.learningGame = quiz;
      notebooks.push_back(&script);
    }

    eng::GameObject& db = Make(scene, "DataBase");
    registry = &db.AddComponent<DataBase>();
    registry->gameController = gc;
    registry->orbel = orbel;
    registry->player = player;
    registry->cam = cam;
  }
};

}  // namespace orbel::test
