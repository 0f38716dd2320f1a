/*
 * Runs a round in the school: pausing, the item bar, the notebook count and the modes it leads to,
 * the exits and the game-over countdown. Update polls the input and reads flags such as
 * `learningActive` and the player's `gameOver`, and sets the time scale from them. CollectItem and
 * LoseItem change the item bar and keep identifier, slot picture and shown name in step. Scene
 * references are tested before use, so a scene may leave some unset. Collecting, pausing and
 * reaching an exit also try to show an ad.
 */
#include "game/GameControllerScript.h"

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "ads/AdMediation.h"
#include "ads/AdsController.h"
#include "characters/OrbelScript.h"
#include "doors/DoorScript.h"
#include "doors/SwingingDoorScript.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/Devices.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/AimRay.h"
#include "game/EntranceScript.h"
#include "game/InspectRef.h"
#include "game/TapePlayerScript.h"
#include "input/InputManager.h"
#include "player/PlayerScript.h"

namespace orbel {

namespace {

constexpr float kItemReach = 10.0f;  // [units] from the player to an aimed-at machine or door
// Also bounds the indexes into `itemNames` and `itemTextures`, so a further item needs an entry in
// both and a higher count here.
constexpr int kItemKinds = 8;        // identifiers 0 (empty) to 7
constexpr int kSlots = 3;

bool ValidItem(int id) {
  return id >= 0 && id < kItemKinds;
}
bool ValidSlot(int slot) {
  return slot >= 0 && slot < kSlots;
}

const char* BoolText(bool value) {
  return value ? "True" : "False";
}

}  // namespace

// A name's position is its item's identifier, so the order has to match the numbers UseItem tests
// and the order of `itemTextures`.
GameControllerScript::GameControllerScript()
    : itemNames{"Nothing",
                "Energy flavored Zesty Bar",
                "Yellow Door Lock",
                "Principal's Keys",
                "BSODA",
                "Quarter",
                "Orbel Anti Hearing and Disorienting Tape",
                "Alarm Clock"} {}

GameControllerScript::~GameControllerScript() = default;

void GameControllerScript::Start() {
  AdMediation& mediation = AdMediation::Instance();
  // Consent has to be recorded first, since Initialize is called only when UserConsentWasSet()
  // confirms it.
  mediation.SetUserConsent(true);
  if (mediation.UserConsentWasSet())
    mediation.Initialize();
  audioDevice = gameObject().GetComponent<eng::AudioSource>();
  if (schoolMusic)
    schoolMusic->Play();
  LockMouse();
  // Applies the seven-notebook rule too: a round starting with `notebooks` preset to 7 begins in
  // finale mode.
  UpdateNotebookCount();
  itemSelected = 0;
  gameOverDelay = 0.5f;
  AdsController::Instance().ShowAd(AdsProvider::AdType::banner);
}

void GameControllerScript::Update() {
  eng::Time& time = engine().time();
  InputManager& input = InputManager::Instance();

  // Controls and time scale.
  if (!learningActive) {
    if (input.GetButtonDown("Pause")) {
      if (gamePaused)
        UnpauseGame();
      else
        PauseGame();
    }
    if (input.GetButtonDown("Quit") && gamePaused)
      engine().scenes().LoadScene("MainMenu");
    // Restarts time after the learning game, which stops it without setting `gamePaused`. During a
    // game over this also sets 1, and the game-over block below sets 0 again in the same frame, so
    // that block has to stay after this one.
    if (!gamePaused && time.timeScale() != 1.0f)
      time.SetTimeScale(1.0f);
    if (input.GetButtonDown("Use"))
      UseItem();
  } else if (time.timeScale() != 0.0f) {
    time.SetTimeScale(0.0f);
  }

  // Stamina warning; exactly 0 leaves it as it is.
  if (player && warning) {
    if (player->stamina < 0.0f && !warning->activeSelf())
      warning->SetActive(true);
    else if (player->stamina > 0.0f && warning->activeSelf())
      warning->SetActive(false);
  }

  // Game over: buzz with the world frozen, then the panel's countdown on real time.
  if (player && player->gameOver) {
    // Starting from 0.5, this branch lasts half a second of real time and starts the buzz anew
    // each frame. The countdown needs unscaled time, because scaled time stands still at scale 0.
    if (gameOverDelay > 0.0f) {
      time.SetTimeScale(0.0f);
      gameOverDelay -= time.unscaledDeltaTime();
      if (audioDevice)
        audioDevice->PlayOneShot(aud_buzz);
      // True only on the frame in which the delay reaches zero, so the panel is opened once per
      // game over.
      if (gameOverDelay <= 0.0f && gameOverPanel)
        gameOverPanel->SetActive(true);
    } else {
      if (audioDevice)
        audioDevice->Stop();
      time.SetTimeScale(0.0f);
      gameOverDelay -= time.unscaledDeltaTime();
      // Truncation goes toward zero, so each number stands for a second: -0.4 gives 3, -1.2 gives
      // 2, -2.9 gives 1. From -3 on the result is 0 and the ad branch is due.
      const int n = static_cast<int>(std::trunc(gameOverDelay)) + 3;
      // Once the other branch has set `dontShowAd`, later frames come here instead, so the large
      // banner is not requested again while the flag stays set.
      if (n > 0 || dontShowAd) {
        if (lblCounter)
          lblCounter->text = std::to_string(n);
      } else {
        if (lblCounter)
          lblCounter->gameObject().SetActive(false);
        if (btnContinue)
          btnContinue->SetActive(false);
        dontShowAd = true;
        eng::log::Info("Show Ad");
        AdsController::Instance().TryToShowLargeBanner(true);
      }
      // The delay keeps falling after the ad branch at -3; about a second later play resumes by
      // itself unless `dontGameOver` holds it back.
      if (!dontGameOver && gameOverDelay < -4.0f)
        DoContinue();
    }
  }

  // The third exit's machine keeps running once its rev has finished.
  if (finaleMode && audioDevice && !audioDevice->isPlaying() && exitsReached == 3) {
    audioDevice->clip = aud_MachineLoop;
    // Looping keeps isPlaying() true, so this block is not entered again on the next frame.
    audioDevice->loop = true;
    audioDevice->Play();
  }
}

void GameControllerScript::UpdateNotebookCount() {
  if (notebookCount)
    notebookCount->text = std::to_string(notebooks) + "/7";
  // Call this method only after the count has changed: the gates move by a fixed step, so a second
  // pass with 7 notebooks would raise them another 10 units.
  if (notebooks == 7)
    ActivateFinaleMode();
}

void GameControllerScript::CollectNotebook() {
  ++notebooks;
  UpdateNotebookCount();
  TryInterstitial();
}

void GameControllerScript::LockMouse() {
  if (learningActive)
    return;
  mouseLocked = true;
  if (reticle)
    reticle->SetActive(true);
}

void GameControllerScript::UnlockMouse() {
  eng::Cursor& cursor = engine().devices().cursor();
  cursor.lockState = eng::CursorLockMode::kNone;
  cursor.visible = true;
  mouseLocked = false;
  if (reticle)
    reticle->SetActive(false);
}

void GameControllerScript::PauseGame() {
  engine().time().SetTimeScale(0.0f);
  gamePaused = true;
  if (pauseText)
    pauseText->SetActive(true);
  TryInterstitial();
}

void GameControllerScript::UnpauseGame() {
  engine().time().SetTimeScale(1.0f);
  gamePaused = false;
  if (pauseText)
    pauseText->SetActive(false);
}

// Meant to run once per round, as each call lowers the gates another 10 units. GetAngry tests
// `spoopMode` before calling it.
void GameControllerScript::ActivateSpoopMode() {
  spoopMode = true;
  // The list holds the addresses of the reference fields: `*gate` is the reference, which may be
  // unset, and `(*gate)->` reaches the gate itself.
  for (const auto* gate : {&entrance_0, &entrance_1, &entrance_2, &entrance_3}) {
    if (*gate)
      (*gate)->Lower();
  }
  if (orbelTutor)
    orbelTutor->SetActive(false);
  for (const auto* character : {&orbel, &principal, &crafters, &playtime, &gottaSweep, &bully}) {
    if (*character)
      (*character)->SetActive(true);
  }
  if (audioDevice)
    audioDevice->PlayOneShot(aud_Hang);
  if (learnMusic)
    learnMusic->Stop();
  if (schoolMusic)
    schoolMusic->Stop();
}

// Raises the gates by the step ActivateSpoopMode lowered them, which brings them back to their
// starting height if that mode ran before. With `finaleMode` set, a gate lowered from now on also
// changes its picture.
void GameControllerScript::ActivateFinaleMode() {
  finaleMode = true;
  for (const auto* gate : {&entrance_0, &entrance_1, &entrance_2, &entrance_3}) {
    if (*gate)
      (*gate)->Raise();
  }
}

void GameControllerScript::GetAngry(float value) {
  // The first call switches the characters on before `orbelScrpt` receives the value.
  if (!spoopMode)
    ActivateSpoopMode();
  if (orbelScrpt)
    orbelScrpt->GetAngry(value);
}

void GameControllerScript::ActivateLearningGame() {
  // Time is not stopped here; Update sees this flag on its next run and holds the time scale at 0
  // for as long as it is set.
  learningActive = true;
  UnlockMouse();
  if (tutorOrbel)
    tutorOrbel->Stop();
  // Spoop mode has stopped both tracks, so neither is started again once it is on.
  if (!spoopMode) {
    if (schoolMusic)
      schoolMusic->Stop();
    if (learnMusic)
      learnMusic->Play();
  }
}

void GameControllerScript::DeactivateLearningGame(eng::Ref<eng::GameObject> subject) {
  // Has to be cleared before LockMouse, which returns at once while it is set.
  learningActive = false;
  if (subject)
    subject->SetActive(false);
  LockMouse();
  // Only ever raises stamina: an amount above 100, which item 1 can leave, is kept.
  if (player && player->stamina < 100.0f)
    player->stamina = 100.0f;
  if (!spoopMode) {
    if (schoolMusic)
      schoolMusic->Play();
    if (learnMusic)
      learnMusic->Stop();
    // The quarter and `aud_Prize` come only after the first notebook, and only if spoop mode has
    // not begun by then.
    if (notebooks == 1) {
      if (quarter)
        quarter->SetActive(true);
      if (tutorOrbel)
        tutorOrbel->PlayOneShot(aud_Prize);
      return;
    }
  }
  if (notebooks == 7 && audioDevice)
    audioDevice->PlayOneShot(aud_AllNotebooks, 0.8f);
}

void GameControllerScript::ExitReached() {
  ++exitsReached;
  if (exitsReached == 1) {
    if (red)
      red->SetActive(true);
    if (audioDevice)
      audioDevice->PlayOneShot(aud_Switch, 0.8f);
  } else if (exitsReached == 2) {
    if (audioDevice) {
      // The volume stays on the source, so the rev and the loop that follow play at 0.8 without
      // setting it again.
      audioDevice->volume = 0.8f;
      audioDevice->clip = aud_MachineStart;
      audioDevice->loop = true;
      audioDevice->Play();
    }
  } else if (exitsReached == 3) {
    if (audioDevice) {
      audioDevice->clip = aud_MachineRev;
      // Without looping, isPlaying() turns false when the rev ends, which is what Update waits for
      // before it starts `aud_MachineLoop`.
      audioDevice->loop = false;
      audioDevice->Play();
    }
  }
  TryInterstitial();
}

void GameControllerScript::DespawnCrafters() {
  if (crafters)
    crafters->SetActive(false);
}

void GameControllerScript::Continue() {
  AdMediation& mediation = AdMediation::Instance();
  if (!mediation.IsRewardVideoAvailable())
    return;
  // The callback may run after this controller is gone, so it holds a reference it can test; a
  // captured `this` would dangle.
  eng::Ref<GameControllerScript> self(this);
  mediation.ShowRewardVideo([self](bool completed) {
    if (self)
      self->CompleteMethod(completed);
  });
}

void GameControllerScript::CompleteMethod(bool completed) {
  AdMediation& mediation = AdMediation::Instance();
  if (!mediation.IsDebug())
    return;
  const std::string line = std::string("Completed ") + BoolText(completed);
  eng::log::Info("{}", line);
  mediation.ScreenWriteLine(line);
  if (completed) {
    DoContinue();
    return;
  }
  engine().time().SetTimeScale(1.0f);
  eng::log::Info("Load scene 0 {} {} {}", gameOverDelay, BoolText(dontGameOver),
                 BoolText(dontShowAd));
  engine().scenes().LoadScene(0);
}

void GameControllerScript::DoContinue() {
  if (gameOverPanel)
    gameOverPanel->SetActive(false);
  if (btnContinue)
    btnContinue->SetActive(false);
  if (lblCounter)
    lblCounter->gameObject().SetActive(false);
  // Ends the game-over block in Update. The time scale is not touched here: the check near the top
  // of Update sets it back to 1 on its next run, provided the game is neither paused nor in the
  // learning game.
  if (player)
    player->gameOver = false;
  if (orbelScrpt)
    orbelScrpt->GoAway(0.2f);
  // Rewound to the value from Start, so that a later game over begins with the buzz again.
  gameOverDelay = 0.5f;
  dontGameOver = false;
}

void GameControllerScript::InterstitialClosed(const std::string& advertiser) {
  AdMediation& mediation = AdMediation::Instance();
  if (!mediation.IsDebug())
    return;
  const std::string line = "Interstitial closed from: " + advertiser + " -> Resume Game ";
  eng::log::Info("{}", line);
  mediation.ScreenWriteLine(line);
}

void GameControllerScript::TryInterstitial() {
  AdMediation& mediation = AdMediation::Instance();
  // Repeats the step from Start, so consent recorded since then still leads to Initialize before
  // an ad is looked for.
  if (mediation.UserConsentWasSet())
    mediation.Initialize();
  if (mediation.IsInterstitialAvailable()) {
    eng::Ref<GameControllerScript> self(this);
    mediation.ShowInterstitial([self](const std::string& advertiser) {
      if (self)
        self->InterstitialClosed(advertiser);
    });
  }
}

// Item slots.

void GameControllerScript::SelectSlot(int s) {
  // Slot controls pass 0 to 2; anything else would point past the item bar.
  if (!ValidSlot(s))
    return;
  itemSelected = s;
  // A slot without an entry in `itemSelectOffset` is still selected; only the marker stays where
  // it was.
  if (itemSelect && itemSelected < static_cast<int>(itemSelectOffset.size()))
    itemSelect->anchoredPosition = {static_cast<float>(itemSelectOffset[itemSelected]), 0.0f};
  UpdateItemName();
}

void GameControllerScript::IncreaseItemSelection() {
  // Wraps from slot 2 to 0, as the step down wraps from 0 to 2. SelectSlot turns away results
  // outside the bar, so a selection set to 7 from outside would stay 7.
  SelectSlot(itemSelected + 1 == 3 ? 0 : itemSelected + 1);
}

void GameControllerScript::DecreaseItemSelection() {
  SelectSlot(itemSelected - 1 == -1 ? 2 : itemSelected - 1);
}

int GameControllerScript::SelectedItem() const {
  // The fields are public; a selection or identifier set from outside the ranges reads as empty.
  if (!ValidSlot(itemSelected) || !ValidItem(item[itemSelected]))
    return 0;
  return item[itemSelected];
}

void GameControllerScript::UpdateItemName() {
  // An invalid selection or identifier arrives here as 0, which keeps the index into `itemNames`
  // in bounds and hides the use button.
  const int held = SelectedItem();
  if (itemText)
    itemText->text = itemNames[held];
  if (btnUse)
    btnUse->SetActive(held != 0);
}

void GameControllerScript::CollectItem(int item_ID) {
  if (!ValidItem(item_ID)) {
    eng::log::Warning("CollectItem: no item has the identifier {}", item_ID);
    return;
  }
  // The selected slot is only the fallback for a full bar. With slots 4, 0, 5 and the last one
  // selected, the new item goes into the middle slot; with 4, 1, 5 it replaces the 5.
  int slot = ValidSlot(itemSelected) ? itemSelected : 0;
  for (int i = 0; i < static_cast<int>(item.size()); ++i) {
    if (item[i] == 0) {
      slot = i;
      break;
    }
  }
  item[slot] = item_ID;
  if (itemSlot[slot])
    itemSlot[slot]->texture = itemTextures[item_ID];
  UpdateItemName();
  TryInterstitial();
}

// Items 1 and 4 work at once, wherever the player looks. Items 2, 3, 5 and 6 need a target with
// the right name under the aim and within reach, and stay in their slot when it does not fit.
void GameControllerScript::UseItem() {
  const int held = SelectedItem();
  if (held == 0)
    return;
  if (held == 1) {
    // Without a player the bar is not used up.
    if (player) {
      player->stamina = player->maxStamina * 2.0f;
      ResetItem();
      player->ResetGuilt("food", 1.0f);
    }
    return;
  }
  if (held == 4) {
    if (bsodaSpray && playerTransform && cameraTransform) {
      // Starts 1.5 units above the player's position and one forward vector ahead of that. The
      // spray takes the camera's rotation and so flies where the player looks, up or down
      // included.
      const glm::vec3 at =
          playerTransform->position() + glm::vec3(0.0f, 1.5f, 0.0f) + cameraTransform->forward();
      engine().Instantiate(bsodaSpray, at, cameraTransform->rotation());
    }
    ResetItem();
    if (player)
      player->ResetGuilt("drink", 1.0f);
    return;
  }
  if (held != 2 && held != 3 && held != 5 && held != 6)
    return;  // the alarm clock has no use

  const auto hit = AimRay::Cast(engine());
  if (!hit || hit->gameObject == nullptr || !playerTransform)
    return;
  eng::GameObject& target = *hit->gameObject;
  // Measured to the target object's own position, not to the point the ray hit, so a large object
  // can be out of reach although its near side is close.
  const bool inReach =
      glm::distance(playerTransform->position(), target.transform().position()) <= kItemReach;
  auto qualifies = [&](const char* name) { return inReach && target.name() == name; };

  switch (held) {
    case 2:
      if (qualifies("SwingingDoor")) {
        if (auto* door = target.GetComponent<SwingingDoorScript>())
          door->LockDoor(15.0f);
        ResetItem();
      }
      break;
    case 3:
      if (qualifies("Door")) {
        auto* door = target.GetComponent<DoorScript>();
        // A door that is not locked leaves the keys in their slot.
        if (door != nullptr && door->lockTime > 0.0f) {
          door->UnlockDoor();
          door->OpenDoor();
          ResetItem();
        }
      }
      break;
    case 5:
      if (qualifies("BSODAMachine")) {
        // The quarter has to go first. It leaves an empty slot, so the purchase replaces no other
        // item; in the reverse order with a full bar, the purchase would land on the quarter and
        // then be cleared itself. The new item takes the first empty slot, which may lie before
        // the quarter's.
        ResetItem();
        CollectItem(4);
      } else if (qualifies("ZestyMachine")) {
        ResetItem();
        CollectItem(1);
      } else if (qualifies("PayPhone")) {
        if (auto* phone = target.GetComponent<TapePlayerScript>())
          phone->Play();
        ResetItem();
      }
      break;
    case 6:
      if (qualifies("TapePlayer")) {
        if (auto* tape = target.GetComponent<TapePlayerScript>())
          tape->Play();
        ResetItem();
      }
      break;
    default:
      break;
  }
}

void GameControllerScript::ResetItem() {
  LoseItem(itemSelected);
}

// Here `id` is a slot index from 0 to 2, not an item identifier. Clearing a slot that is not
// selected is allowed and leaves the shown name as it was.
void GameControllerScript::LoseItem(int id) {
  if (!ValidSlot(id))
    return;
  item[id] = 0;
  if (itemSlot[id])
    itemSlot[id]->texture = itemTextures[0];
  UpdateItemName();
}

void GameControllerScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("player", InspectTarget(player));
  sink.Reference("playerTransform", InspectTarget(playerTransform));
  sink.Reference("cameraTransform", InspectTarget(cameraTransform));
  sink.Reference("entrance_0", InspectTarget(entrance_0));
  sink.Reference("entrance_1", InspectTarget(entrance_1));
  sink.Reference("entrance_2", InspectTarget(entrance_2));
  sink.Reference("entrance_3", InspectTarget(entrance_3));
  sink.Reference("orbelTutor", InspectTarget(orbelTutor));
  sink.Reference("orbel", InspectTarget(orbel));
  sink.Reference("orbelScrpt", InspectTarget(orbelScrpt));
  sink.Field("aud_Prize", InspectAsset(aud_Prize));
  sink.Field("aud_AllNotebooks", InspectAsset(aud_AllNotebooks));
  sink.Reference("principal", InspectTarget(principal));
  sink.Reference("crafters", InspectTarget(crafters));
  sink.Reference("playtime", InspectTarget(playtime));
  sink.Reference("gottaSweep", InspectTarget(gottaSweep));
  sink.Reference("bully", InspectTarget(bully));
  sink.Reference("quarter", InspectTarget(quarter));
  sink.Reference("tutorOrbel", InspectTarget(tutorOrbel));
  sink.Field("notebooks", notebooks);
  sink.Field("spoopMode", spoopMode);
  sink.Field("finaleMode", finaleMode);
  sink.Field("debugMode", debugMode);
  sink.Field("mouseLocked", mouseLocked);
  sink.Field("exitsReached", exitsReached);
  sink.Field("itemSelected", itemSelected);
  sink.Field("item", std::vector<int>(item.begin(), item.end()));
  // Entries are reported one by one under indexed names such as "itemSlot[0]", so an unset one
  // still keeps its place.
  for (std::size_t i = 0; i < itemSlot.size(); ++i)
    sink.Reference("itemSlot[" + std::to_string(i) + "]", InspectTarget(itemSlot[i]));
  for (std::size_t i = 0; i < itemNames.size(); ++i)
    sink.Field("itemNames[" + std::to_string(i) + "]", itemNames[i]);
  sink.Reference("itemText", InspectTarget(itemText));
  for (std::size_t i = 0; i < itemTextures.size(); ++i)
    sink.Field("itemTextures[" + std::to_string(i) + "]", InspectAsset(itemTextures[i]));
  sink.Reference("btnUse", InspectTarget(btnUse));
  // Reports only whether a spray is set, not which one.
  sink.Field("bsodaSpray", static_cast<bool>(bsodaSpray));
  sink.Reference("notebookCount", InspectTarget(notebookCount));
  sink.Reference("pauseText", InspectTarget(pauseText));
  sink.Reference("warning", InspectTarget(warning));
  sink.Reference("reticle", InspectTarget(reticle));
  sink.Reference("itemSelect", InspectTarget(itemSelect));
  sink.Field("itemSelectOffset", itemSelectOffset);
  sink.Field("gamePaused", gamePaused);
  sink.Field("learningActive", learningActive);
  sink.Field("gameOverDelay", gameOverDelay);
  sink.Reference("audioDevice", InspectTarget(audioDevice));
  sink.Field("aud_buzz", InspectAsset(aud_buzz));
  sink.Field("aud_Hang", InspectAsset(aud_Hang));
  sink.Field("aud_MachineStart", InspectAsset(aud_MachineStart));
  sink.Field("aud_MachineRev", InspectAsset(aud_MachineRev));
  sink.Field("aud_MachineLoop", InspectAsset(aud_MachineLoop));
  sink.Field("aud_Switch", InspectAsset(aud_Switch));
  sink.Reference("schoolMusic", InspectTarget(schoolMusic));
  sink.Reference("learnMusic", InspectTarget(learnMusic));
  sink.Reference("red", InspectTarget(red));
  sink.Reference("gameOverPanel", InspectTarget(gameOverPanel));
  sink.Reference("btnContinue", InspectTarget(btnContinue));
  sink.Reference("lblCounter", InspectTarget(lblCounter));
  sink.Field("dontGameOver", dontGameOver);
  sink.Field("dontShowAd", dontShowAd);
}

}  // namespace orbel
