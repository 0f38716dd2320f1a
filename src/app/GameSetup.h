#pragma once

#include <string>
#include <string_view>

#include "screens/GameSettings.h"

namespace eng {
class Engine;
struct OpenAlOptions;
}  // namespace eng

namespace orbel {

class Autoplayer;
class Monkey;
struct AutoplayOptions;

/// How a program plays the game, which decides where it starts.
enum class PlayMode {
  kWindow,    ///< a player at a window or a page: the launch screen
  kHeadless,  ///< no window, fixed frame time: the headless demo
  kAutoplay,  ///< the bot plays: the school
};

/// What every program that runs the game (the desktop `orbel` and the page's) does to set it up
/// on a fresh engine, in this order:
///   1. `Prepare`: every scene registered (the launch scene is build index 0, "MainMenu" 1) and
///      the player's stored settings read, their volumes put in force;
///   2. for a player with a screen and speakers, `PrepareForPlayer`;
///   3. `CheckStart`: the start scene exists and, for a school, its map is sound, so a bad map
///      is told before a window opens for nothing;
///   4. `AddBot` / `AddMonkey` when asked for;
///   5. `Start`: the scene is loaded.
/// The program's own part (command line or page address, its window or canvas, its frame loop)
/// stays with the program.
class GameSetup {
 public:
  explicit GameSetup(eng::Engine& engine) : engine_(engine) {}

  /// The player-facing reason the game has no data to run on, or empty when it has.
  std::string MissingAssets() const;

  /// Registers the scenes and loads the stored settings (volumes applied at once); the display
  /// settings in them (fullscreen, vsync) are the program's to apply to its window.
  const GameSettings& Prepare();
  const GameSettings& settings() const { return settings_; }

  /// A real player: the best sound back end there is (silent on the clock without a device)
  /// and the controls file written out, to edit from the first start.
  void PrepareForPlayer(const eng::OpenAlOptions& sound);

  /// The scene to start in: `asked`, or the mode's own when `asked` is empty.
  static std::string StartScene(std::string_view asked, PlayMode mode);
  /// Whether a scene of that name is registered (after `Prepare`).
  bool HasScene(std::string_view scene) const;
  /// Empty when `scene` can be started; else every line of what is wrong with its school map.
  std::string CheckMap(std::string_view scene) const;

  /// The bot that plays the school; in a window it starts the next game from the menu.
  Autoplayer& AddBot(const AutoplayOptions& options);
  /// Random input on everything, seeded from the engine's seed.
  Monkey& AddMonkey();

  /// Loads the scene now. False when no scene has that name.
  bool Start(std::string_view scene);

 private:
  eng::Engine& engine_;
  GameSettings settings_;
};

}  // namespace orbel
