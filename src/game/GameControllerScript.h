#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioClip;
class AudioSource;
class RawImage;
class RectTransform;
class Text;
class Texture;
class Transform;
}  // namespace eng

namespace orbel {

class EntranceScript;
class OrbelScript;
class PlayerScript;

/// The hub of a game in the school: notebook count, spoop and finale modes, the quiz state,
/// pausing, the game-over sequence with its continue offer, the exits reached, and the player's
/// three item slots.
class GameControllerScript : public eng::Component, public eng::Inspectable {
 public:
  GameControllerScript();
  ~GameControllerScript() override;

  eng::Ref<PlayerScript> player;
  eng::Ref<eng::Transform> playerTransform;
  eng::Ref<eng::Transform> cameraTransform;
  eng::Ref<EntranceScript> entrance_0;
  eng::Ref<EntranceScript> entrance_1;
  eng::Ref<EntranceScript> entrance_2;
  eng::Ref<EntranceScript> entrance_3;
  eng::Ref<eng::GameObject> orbelTutor;
  eng::Ref<eng::GameObject> orbel;
  eng::Ref<OrbelScript> orbelScrpt;
  std::shared_ptr<eng::AudioClip> aud_Prize;
  std::shared_ptr<eng::AudioClip> aud_AllNotebooks;
  eng::Ref<eng::GameObject> principal;
  eng::Ref<eng::GameObject> crafters;
  eng::Ref<eng::GameObject> playtime;
  eng::Ref<eng::GameObject> gottaSweep;
  eng::Ref<eng::GameObject> bully;
  eng::Ref<eng::GameObject> quarter;
  eng::Ref<eng::AudioSource> tutorOrbel;
  int notebooks = 0;
  bool spoopMode = false;
  bool finaleMode = false;
  /// While set, the teacher's touch does not end the game.
  bool debugMode = false;
  bool mouseLocked = false;
  int exitsReached = 0;
  /// [0, 2] the selected item slot.
  int itemSelected = 0;
  /// Item identifier held in each slot; 0 is empty.
  std::array<int, 3> item{0, 0, 0};
  std::array<eng::Ref<eng::RawImage>, 3> itemSlot;
  eng::Ref<eng::Text> itemText;
  /// Icon of each item identifier; entry 0 is the empty-slot icon.
  std::array<std::shared_ptr<eng::Texture>, 8> itemTextures;
  eng::Ref<eng::GameObject> btnUse;
  /// Builds one soda spray where the soda is used.
  eng::ObjectTemplate bsodaSpray;
  eng::Ref<eng::Text> notebookCount;
  eng::Ref<eng::GameObject> pauseText;
  eng::Ref<eng::GameObject> warning;
  eng::Ref<eng::GameObject> reticle;
  eng::Ref<eng::RectTransform> itemSelect;
  /// Horizontal anchored position of the highlight for slots 0, 1, 2.
  std::vector<int> itemSelectOffset;
  std::shared_ptr<eng::AudioClip> aud_buzz;
  std::shared_ptr<eng::AudioClip> aud_Hang;
  std::shared_ptr<eng::AudioClip> aud_MachineStart;
  std::shared_ptr<eng::AudioClip> aud_MachineRev;
  std::shared_ptr<eng::AudioClip> aud_MachineLoop;
  std::shared_ptr<eng::AudioClip> aud_Switch;
  eng::Ref<eng::AudioSource> schoolMusic;
  eng::Ref<eng::AudioSource> learnMusic;
  eng::Ref<eng::GameObject> red;
  eng::Ref<eng::GameObject> gameOverPanel;
  eng::Ref<eng::GameObject> btnContinue;
  eng::Ref<eng::Text> lblCounter;

  void UpdateNotebookCount();
  void CollectNotebook();
  void LockMouse();
  void UnlockMouse();
  void PauseGame();
  void UnpauseGame();
  void ActivateSpoopMode();
  void ActivateFinaleMode();
  void GetAngry(float value);
  void ActivateLearningGame();
  /// Leaves the quiz state and hides `subject`, the quiz's object.
  void DeactivateLearningGame(eng::Ref<eng::GameObject> subject);
  void ExitReached();
  void DespawnCrafters();
  void Continue();
  void CompleteMethod(bool completed);
  void DoContinue();
  void InterstitialClosed(const std::string& advertiser);

  // Item slots.
  void SelectSlot(int s);
  void IncreaseItemSelection();
  void DecreaseItemSelection();
  void UpdateItemName();
  void CollectItem(int item_ID);
  void UseItem();
  void ResetItem();
  void LoseItem(int id);

  /// Whether the game is paused or a quiz is open, for the desktop controls and tools.
  bool isGamePaused() const { return gamePaused; }
  bool isLearningActive() const { return learningActive; }

  // Read-only views of the private state, for tests and tools.
  bool gamePausedForTest() const { return gamePaused; }
  bool learningActiveForTest() const { return learningActive; }
  /// [seconds]
  float gameOverDelayForTest() const { return gameOverDelay; }
  bool dontGameOverForTest() const { return dontGameOver; }
  bool dontShowAdForTest() const { return dontShowAd; }
  const std::array<std::string, 8>& itemNamesForTest() const { return itemNames; }
  eng::AudioSource* audioDeviceForTest() const { return audioDevice.get(); }

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  /// The interstitial attempt after a notebook, an item, an exit or a pause.
  void TryInterstitial();
  /// The selected slot's item identifier, 0 when the selection or the identifier is out of range.
  int SelectedItem() const;

  std::array<std::string, 8> itemNames;
  bool gamePaused = false;
  bool learningActive = false;
  /// [seconds] game-over timer.
  float gameOverDelay = 0.0f;
  eng::Ref<eng::AudioSource> audioDevice;
  bool dontGameOver = false;
  bool dontShowAd = false;
};

}  // namespace orbel
