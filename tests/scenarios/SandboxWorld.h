#pragma once

#include <stdlib.h>  // mkdtemp

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Inspect.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Devices.h"
#include "engine/platform/HeadlessDeviceSource.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "game/GameControllerScript.h"
#include "input/InputManager.h"
#include "player/PlayerScript.h"
#include "quiz/MathGameScript.h"
#include "scenes/Sandbox.h"
#include "scenes/SandboxLayout.h"

namespace orbel::test {

/// A scratch data folder, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orbel-sandbox-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

/// The sandbox scene in a headless engine, played the way a player would: virtual buttons and
/// axes through the input manager, the quiz answered by typing into its field and pressing its
/// button. Frames are the script runner's 1/60 s.
class SandboxWorld {
 public:
  static constexpr float kDt = 1.0f / 60.0f;

  explicit SandboxWorld(unsigned seed = 11) : engine(Config(dir_, seed)) {
    RegisterSandbox(engine.scenes());
    EXPECT_TRUE(engine.LoadSceneNow(kSandboxScene));
    Frame();  // every Start has run
  }

  void Frame() { engine.RunFrame(kDt); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      Frame();
  }
  /// Runs frames until `seconds` of real time have passed.
  void RunFor(float seconds) { Frames(static_cast<int>(std::lround(seconds / kDt))); }

  static InputManager& Input() { return InputManager::Instance(); }
  GameControllerScript& gc() { return *engine.FindComponent<GameControllerScript>(true); }
  PlayerScript& player() { return *engine.FindComponent<PlayerScript>(true); }
  MathGameScript& quiz() { return *engine.FindComponent<MathGameScript>(true); }
  eng::GameObject& Object(const std::string& name) {
    for (const auto& o : engine.activeScene().objects()) {
      if (o->name() == name)
        return *o;
    }
    ADD_FAILURE() << "no object " << name;
    return *engine.activeScene().objects().front();
  }
  bool quizOpen() { return quiz().gameObject().activeSelf(); }

  /// Presses and releases `button`; returns after the frame that reads it as down.
  void Press(const std::string& button) {
    Input().SetButton(button, true);
    Frame();  // applied at the end of this frame
    Input().SetButton(button, false);
    Frame();  // read as down here
  }

  /// A device key (or pad button) down for a frame and up for the next, as a tap of it.
  void Key(eng::KeyCode key) {
    engine.devices().headless()->PressKey(key);
    Frame();
    engine.devices().headless()->ReleaseKey(key);
    Frame();
  }

  /// [degrees] the player's heading, 0 facing +Z (north), 90 facing +X (east).
  float Heading() { return eng::Transform::ToEuler(player().playerRotationForTest()).y; }
  glm::vec2 Where() {
    const glm::vec3 p = player().transform().position();
    return {p.x, p.z};
  }

  /// Turns the player with the look axis until it heads `degrees`.
  void TurnTo(float degrees) {
    Input().SetAxis("Mouse X", Wrap(degrees - Heading()));
    Frame();
    Input().SetAxis("Mouse X", 0.0f);
    Frames(2);  // the physics step turns the body, the camera follows late in the frame
  }
  void Face(const glm::vec3& target) {
    const glm::vec2 d = glm::vec2(target.x, target.z) - Where();
    TurnTo(glm::degrees(std::atan2(d.x, d.y)));
  }

  /// Walks in a straight line to (x, z), steering with the look axis, and stops there.
  /// False when it does not get there in time (a wall in the way).
  bool WalkTo(float x, float z, float tolerance = 0.25f) {
    const glm::vec2 goal{x, z};
    const int limit =
        static_cast<int>((glm::distance(Where(), goal) / player().walkSpeed + 2.0f) / kDt);
    for (int i = 0; i < limit; ++i) {
      const glm::vec2 d = goal - Where();
      if (glm::length(d) <= tolerance) {
        Stop();
        return true;
      }
      const float turn = Wrap(glm::degrees(std::atan2(d.x, d.y)) - Heading());
      Input().SetAxis("Mouse X", std::fabs(turn) > 0.2f ? turn : 0.0f);
      // Slow down for the last step so the stop lands within the tolerance.
      const float step = player().walkSpeed * eng::Time::kFixedDeltaTime;
      Input().SetAxis("Vertical", std::min(1.0f, glm::length(d) / (2.0f * step) + 0.05f));
      Frame();
    }
    Stop();
    return glm::distance(Where(), goal) <= tolerance;
  }
  bool WalkTo(const glm::vec3& p) { return WalkTo(p.x, p.z); }

  /// Opens the classroom door in `doorway` (its middle on the floor, in a wall along X) the
  /// way a player does: from 4 units in front of it, looking at it, "Action". Then walks on
  /// through it to `to`. False when either walk does not get there.
  bool Through(const glm::vec3& doorway, const glm::vec3& to) {
    const float side = Where().y > doorway.z ? 1.0f : -1.0f;
    if (!WalkTo(doorway.x, doorway.z + 4.0f * side))
      return false;
    Face(doorway);
    Press("Action");
    return WalkTo(to);
  }

  void Stop() {
    Input().SetAxis("Mouse X", 0.0f);
    Input().SetAxis("Vertical", 0.0f);
    Frames(3);
  }

  /// Types `text` into the quiz's field and presses its button, then lets a frame pass.
  void Answer(const std::string& text) {
    eng::GameObject& field = Object("PlayerAnswer");
    EXPECT_TRUE(engine.ui().Click(field));
    EXPECT_TRUE(engine.ui().TypeText(text));
    EXPECT_TRUE(engine.ui().Click(Object("SubmitButton")));
    Frame();
  }
  std::string RightAnswer() { return MathGameScript::FormatNumber(quiz().solutionForTest()); }
  /// Answers the open problem right or wrong.
  void AnswerProblem(bool right) {
    Answer(right ? RightAnswer() : MathGameScript::FormatNumber(quiz().solutionForTest() + 1.0f));
  }
  /// Answers the three problems and waits for the quiz to close.
  void FinishQuiz(bool firstRight = true) {
    AnswerProblem(firstRight);
    AnswerProblem(true);
    AnswerProblem(true);
    RunFor(2.2f);
  }

  static float Wrap(float degrees) {
    while (degrees > 180.0f)
      degrees -= 360.0f;
    while (degrees <= -180.0f)
      degrees += 360.0f;
    return degrees;
  }

 private:
  static eng::EngineConfig Config(const ScratchDir& dir, unsigned seed) {
    eng::EngineConfig cfg;
    cfg.dataDir = dir.path();
    cfg.seed = seed;
    return cfg;
  }

  ScratchDir dir_;  // made before the engine, removed after it

 public:
  eng::Engine engine;
};

/// Collects the references and asset names a component lists, to find those left unset.
class UnsetFields final : public eng::FieldSink {
 public:
  std::vector<std::string> missing;

  void Field(std::string_view, bool) override {}
  void Field(std::string_view, int) override {}
  void Field(std::string_view, float) override {}
  void Field(std::string_view name, const std::string& value) override {
    // Clips and pictures list their asset's name; an empty one was never set.
    const bool asset = name.starts_with("aud_") || name.starts_with("orbel_") ||
                       name.starts_with("itemTextures") || name == "correct" ||
                       name == "incorrect" || name == "map";
    if (asset && value.empty())
      missing.emplace_back(name);
  }
  void Field(std::string_view, const glm::vec3&) override {}
  void Field(std::string_view, const std::vector<int>&) override {}
  void Reference(std::string_view name, const eng::GameObject* target) override {
    if (target == nullptr)
      missing.emplace_back(name);
  }
};

}  // namespace orbel::test
