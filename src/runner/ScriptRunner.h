#pragma once

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "runner/ScriptCommand.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace orbel {

/// Plays a parsed script against an engine whose scene is already loaded.
///
/// Commands run between frames, in order, and take no time; only `wait` and `hold` run frames,
/// each of the fixed `kFrameTime`. Inputs reach the game the way real ones do: virtual buttons
/// through `InputManager::SetButton` (reported like an on-screen button's report, so a press
/// reads as held and down after one frame), keys, touches and typed text through the headless
/// device source (seen by the next frame), clicks through the UI event system (handlers run
/// at once). `dump` and `log` write to `out`.
class ScriptRunner {
 public:
  /// [seconds] real time of every frame the runner runs.
  static constexpr float kFrameTime = 1.0f / 60.0f;
  /// [units] how far `place near` puts the player from the object when the script says not.
  static constexpr float kDefaultPlaceDistance = 1.5f;
  /// The object `face` and `place near` move.
  static constexpr const char* kPlayerName = "Player";

  ScriptRunner(eng::Engine& engine, std::ostream& out);

  /// Runs every command. Returns 0 when the script ran to its end (or to `quit`) with every
  /// check holding, else 1 with the reason in `failure()` ("FILE:LINE: ...").
  int Run(const Script& script);

  const std::string& failure() const { return failure_; }
  int checksPassed() const { return checksPassed_; }
  std::int64_t framesRun() const { return framesRun_; }

  /// The object with this name in the loaded scene, then among the objects kept across loads;
  /// an active one before an inactive one. Failing that, "Name (N)" is the object after the
  /// first N named "Name" in that order, inactive ones included. Null when there is none.
  static eng::GameObject* FindObject(eng::Engine& engine, std::string_view name);

 private:
  enum class Flow { kNext, kStop };

  Flow Execute(const ScriptCommand& command);
  /// Runs frames; false when the game asked to quit on the way.
  bool RunFrames(int count);
  eng::GameObject& Object(const std::string& name) const;
  void PressButton(const std::string& name, bool down);
  void Face(eng::GameObject& player, const glm::vec3& target);
  void Place(eng::GameObject& player, const glm::vec3& position);
  void Click(eng::GameObject& object);
  void WarnIfNothingFocused(const ScriptCommand& command) const;
  void Check(const Expectation& expectation);

  eng::Engine& engine_;
  std::ostream& out_;
  std::string failure_;
  int checksPassed_ = 0;
  std::int64_t framesRun_ = 0;
  bool gameQuit_ = false;
  std::set<int> fingersDown_;
  std::set<std::string> pressedSinceFrame_;
};

}  // namespace orbel
