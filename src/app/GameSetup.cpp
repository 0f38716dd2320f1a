/*
 * Carries out the start-up steps on an engine that the caller owns and must keep alive. The scenes
 * and systems live in the engine, and the settings are the one thing kept here. Prepare has to run
 * before HasScene or Start, since both look scenes up among those it registers.
 */
#include "app/GameSetup.h"

#include "bot/Autoplayer.h"
#include "bot/Monkey.h"
#include "engine/audio/openal/OpenAlAudioBackend.h"
#include "engine/core/AssetLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "input/KeyBindings.h"
#include "scenes/AdsTestScene.h"
#include "scenes/HeadlessDemo.h"
#include "scenes/Sandbox.h"
#include "scenes/SchoolScenes.h"
#include "scenes/Screens.h"
#include "scenes/VisualDemo.h"

namespace orbel {

std::string GameSetup::MissingAssets() const {
  return engine_.assets().found() ? std::string() : engine_.assets().NotFoundMessage();
}

const GameSettings& GameSetup::Prepare() {
  // The screens first: the launch scene must be build index 0 and "MainMenu" index 1.
  RegisterScreens(engine_.scenes());
  // Further scenes belong after the screens, so that indices 0 and 1 stay taken.
  RegisterHeadlessDemo(engine_.scenes());
  RegisterVisualDemo(engine_.scenes());
  RegisterSandbox(engine_.scenes());
  RegisterAdsTest(engine_.scenes());

  settings_ = GameSettings::Load(engine_.prefs());
  settings_.ApplySound(engine_);
  // The reference is to this object's own member, so it lasts as long as the GameSetup does.
  return settings_;
}

void GameSetup::PrepareForPlayer(const eng::OpenAlOptions& sound) {
  // Without a sound device the game still runs, silently, on the clock back end.
  eng::InstallBestAudioBackend(engine_, sound);
  KeyBindings::LoadOrCreate(engine_.storage(), KeyBindings::kDefaultFile);
}

std::string GameSetup::StartScene(std::string_view asked, PlayMode mode) {
  // A name that was asked for wins over the mode and is not checked here; an unknown one comes to
  // light when Start returns false.
  if (!asked.empty())
    return std::string(asked);
  switch (mode) {
    case PlayMode::kAutoplay:
      return kSchoolScene;
    case PlayMode::kHeadless:
      return kHeadlessDemoScene;
    case PlayMode::kWindow:
      break;
  }
  // A player starts where a player expects, at the launch screen.
  return kLaunchScene;
}

bool GameSetup::HasScene(std::string_view scene) const {
  // Index 0 is a real scene, the launch scene, so the test has to let zero through.
  return engine_.scenes().IndexOf(scene) >= 0;
}

std::string GameSetup::CheckMap(std::string_view scene) const {
  return CheckSchoolMap(scene, engine_.assets().root());
}

Autoplayer& GameSetup::AddBot(const AutoplayOptions& options) {
  return engine_.AddSystem<Autoplayer>(engine_, options);
}

Monkey& GameSetup::AddMonkey() {
  return engine_.AddSystem<Monkey>(engine_, engine_.random().seed());
}

bool GameSetup::Start(std::string_view scene) {
  return engine_.LoadSceneNow(scene);
}

}  // namespace orbel
