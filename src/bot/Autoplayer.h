#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace eng {
class Engine;
class GameObject;
class Scene;
}  // namespace eng

namespace orbel {

class CameraScript;
class GameControllerScript;
class JumpRopeScript;
class MathGameScript;
class PlayerScript;

/// [frames] a headless bot run ends by itself after an hour of game time at 60 frames a second.
inline constexpr int kAutoplayFrameLimit = 216000;

/// How the bot plays.
struct AutoplayOptions {
  /// [0..1] the share of quiz problems it answers wrong on purpose.
  float mistakes = 0.0f;
  /// Seeds its own choices (which answers go wrong); the game's random stream is left alone.
  unsigned seed = 1;
  /// In the menus, press Start again after a game ends (the window's attract mode).
  bool attract = false;
};

/// A bot that plays any school as a player does, through the virtual input names ("Vertical",
/// "Horizontal", "Mouse X", "Action", "Run", "Jump", "Use") and the screen's own buttons (the
/// quiz's OK, the item slots, Continue): it walks the navigation mesh to the nearest notebook
/// left, opens doors on its way, answers the quiz (wrong as often as asked), picks up items near
/// its way and uses the soda on a teacher at its heels and the energy bar when out of breath,
/// runs when the teacher is near, jumps the rope in time, and with all notebooks goes from exit
/// to exit until one leads out.
///
/// It runs before each frame's updates (an engine system), so what it sets is read in the same
/// frame. The game's outcome: "won" on reaching the results screen; "lost" when caught with no
/// continue taken and the school left; "stuck" after a minute of game time without progress
/// (a notebook, an exit, or a step closer to where it is going).
class Autoplayer : public eng::EngineSystem {
 public:
  enum class Result { kPlaying, kWon, kLost, kStuck };

  /// [seconds of game time] without progress before the bot gives up.
  static constexpr float kStuckSeconds = 60.0f;

  Autoplayer(eng::Engine& engine, AutoplayOptions options);

  Result result() const { return result_; }
  static const char* ResultName(Result result);
  /// Frames the bot has seen.
  std::int64_t frames() const { return frames_; }
  /// Times the player was caught (game overs begun).
  int caught() const { return caught_; }
  /// Notebooks collected in the school, as last seen.
  int notebooks() const { return notebooks_; }
  /// One line of JSON: result, frames, caught, notebooks and the given state hash.
  std::string ReportJson(const std::string& hash) const;

  void BeginFrame() override;
  void SceneBuilt(eng::Scene& scene) override;

 private:
  /// A place the bot is heading for and what it does there.
  struct Goal {
    enum class Kind { kNone, kNotebook, kPickup, kExit } kind = Kind::kNone;
    eng::Ref<eng::GameObject> object;
    /// Where the bot walks to: for a thing to take, a spot in reach with it in view.
    glm::vec3 position{0.0f};
  };

  void FindSchool(eng::Scene& scene);
  void PlayMenus();
  void PlaySchool();
  void AnswerQuiz();
  void JumpRope();
  void Walk();
  Goal ChooseGoal();
  /// Whether a goal still stands (the notebook not yet taken, the exit still open...).
  bool StillWanted(const Goal& goal) const;
  /// A spot on the navigation mesh within `reach` of `thing`, from which the view at eye height
  /// falls on it, nearest to the bot by path; none when there is no such spot.
  std::optional<glm::vec3> ApproachPoint(eng::GameObject& thing, float reach);
  /// Turns toward `target` (the view only turns left and right); the yaw error in degrees.
  float TurnToward(const glm::vec3& target);
  void UseItems();
  void Progress();
  void Release();
  /// Presses a virtual button for one frame (pressed now, let go in the next).
  void Tap(const char* button);
  void Hold(const char* button, bool held);

  eng::Engine& engine_;
  AutoplayOptions options_;
  std::mt19937 choices_;
  Result result_ = Result::kPlaying;
  std::int64_t frames_ = 0;
  int caught_ = 0;
  int notebooks_ = 0;

  eng::Ref<GameControllerScript> gc_;
  eng::Ref<PlayerScript> player_;
  eng::Ref<MathGameScript> quiz_;
  eng::Ref<JumpRopeScript> rope_;
  eng::Ref<CameraScript> camera_;
  eng::Ref<eng::GameObject> submit_;
  eng::Ref<eng::GameObject> teacher_;
  bool inSchool_ = false;
  bool wasCaught_ = false;
  bool continued_ = false;
  /// [frames] since the school's game over began.
  int caughtFrames_ = 0;

  Goal goal_;
  std::vector<glm::vec3> path_;
  std::size_t corner_ = 0;
  int repathIn_ = 0;
  /// Exits already tried (they close behind a player who reaches them).
  std::vector<eng::Ref<eng::GameObject>> exitsTried_;
  /// Things given up on (no spot to take them from).
  std::vector<eng::Ref<eng::GameObject>> pickupsSkipped_;

  // Progress: the nearest the bot has been to its goal, and game time since it last got on.
  float bestDistance_ = 1e9f;
  float stalled_ = 0.0f;
  int lastNotebooks_ = 0;
  int lastExits_ = 0;
  /// [frames] a push the other way after bumping into something.
  int unstick_ = 0;
  glm::vec3 lastPosition_{0.0f};
  float stillFor_ = 0.0f;
  /// [seconds] left of waiting at a locked door.
  float waitingAtLock_ = 0.0f;

  std::vector<const char*> tapped_;
  int answerWait_ = 0;
  /// [frames] facing the thing to take so far; 0 while not at its spot.
  int aimTries_ = 0;
  /// At a thing's spot, turning to it and taking it (standing still on purpose).
  bool taking_ = false;
  bool ropeJumped_ = false;
  int menuWait_ = 0;
};

}  // namespace orbel
