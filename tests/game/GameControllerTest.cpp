/*
 * Drives the game controller through a whole school scene: notebooks, spoop and finale mode,
 * pause, quiz, game over, exits and adverts. Tests call its methods or press buttons, run frames,
 * then read the scene objects and audio sources it changes. Durations are checked by counting
 * frames of 1/64 s, so 0.5 s is 32 frames. The ad mediation is a single shared instance, so tests
 * that switch its debug flag on switch it off again at the end, and no two schools exist at once.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Devices.h"
#include "game/SchoolFixture.h"
#include "support/LogCapture.h"

namespace orbel::test {
namespace {

glm::vec3 GatePosition(const School& s, int i) {
  return s.entrances[i]->transform().position();
}

// Records, when its object is activated, whether the controller was already in finale mode:
// stands in for the quiz, which opens when the notebook activates it.
class FinaleProbe : public eng::Component {
 public:
  // Must be set before the object is first activated, because OnEnable reads through it without a
  // null check. The test can add the probe first only because the quiz starts inactive.
  const GameControllerScript* gc = nullptr;
  std::vector<bool> finaleWhenOpened;

 protected:
  void OnEnable() override { finaleWhenOpened.push_back(gc->finaleMode); }
};

TEST(GameControllerStart, NewGameShowsNoNotebooksLockedReticleAndMusic) {
  School s;
  s.Frame();
  EXPECT_EQ(s.notebookCount->text, "0/7");
  EXPECT_TRUE(s.gc->mouseLocked);
  EXPECT_TRUE(s.reticle->activeSelf());
  EXPECT_TRUE(s.schoolMusic->isPlaying());
  EXPECT_EQ(s.gc->itemSelected, 0);
  EXPECT_FLOAT_EQ(s.gc->gameOverDelayForTest(), 0.5f);
  EXPECT_EQ(s.gc->audioDeviceForTest(), s.audioDevice);
  EXPECT_EQ(s.gc->itemNamesForTest()[6], "Orbel Anti Hearing and Disorienting Tape");
}

TEST(GameControllerNotebooks, EachNotebookCountsAndTheSeventhRaisesTheGates) {
  School s;
  s.Frame();
  std::vector<glm::vec3> start;
  for (int i = 0; i < 4; ++i)
    start.push_back(GatePosition(s, i));
  for (int n = 1; n <= 6; ++n) {
    s.gc->CollectNotebook();
    EXPECT_EQ(s.notebookCount->text, std::to_string(n) + "/7");
    EXPECT_FALSE(s.gc->finaleMode);
  }
  s.gc->CollectNotebook();
  EXPECT_EQ(s.notebookCount->text, "7/7");
  EXPECT_TRUE(s.gc->finaleMode);
  for (int i = 0; i < 4; ++i)
    EXPECT_FLOAT_EQ(GatePosition(s, i).y, start[i].y + 10.0f) << "gate " << i;
}

TEST(GameControllerNotebooks, SeventhNotebookStartsFinaleBeforeItsQuizOpens) {
  School s;
  auto& probe = s.quiz->AddComponent<FinaleProbe>();
  probe.gc = s.gc;
  s.Frame();
  // Starting from 6 makes the next notebook the seventh without the earlier collection steps.
  // Finale mode is still off at this point, so a true in the probe can only come from this press.
  s.gc->notebooks = 6;
  // Put one notebook straight ahead of the camera, within reach.
  NotebookScript& nb = *s.notebooks[0];
  nb.transform().SetPosition({0.0f, 4.0f, 5.0f});
  s.Press("Action");
  EXPECT_FALSE(nb.gameObject().activeSelf());
  EXPECT_EQ(s.gc->notebooks, 7);
  EXPECT_TRUE(s.quiz->activeSelf());
  // Exactly one entry shows the quiz was opened once. Its value was recorded during activation, so
  // the test fails if the notebook opens the quiz before the controller has counted it.
  ASSERT_EQ(probe.finaleWhenOpened.size(), 1u);
  EXPECT_TRUE(probe.finaleWhenOpened[0]);
}

TEST(GameControllerModes, SpoopModeClosesGatesWakesCharactersAndStopsMusic) {
  School s;
  s.Frame();
  const float y0 = GatePosition(s, 0).y;
  s.gc->GetAngry(1.0f);
  EXPECT_TRUE(s.gc->spoopMode);
  EXPECT_FLOAT_EQ(GatePosition(s, 0).y, y0 - 10.0f);
  EXPECT_FALSE(s.gc->orbelTutor->activeSelf());
  for (eng::GameObject* c : s.characters)
    EXPECT_TRUE(c->activeSelf()) << c->name();
  EXPECT_FALSE(s.schoolMusic->isPlaying());
  EXPECT_FALSE(s.learnMusic->isPlaying());
  EXPECT_TRUE(s.audioDevice->isPlaying());  // the hang sound
  // A second anger does not lower the gates again.
  s.gc->GetAngry(1.0f);
  EXPECT_FLOAT_EQ(GatePosition(s, 0).y, y0 - 10.0f);
  s.gc->DespawnCrafters();
  EXPECT_FALSE(s.characters[2]->activeSelf());
}

TEST(GameControllerModes, SpoopModeSkipsAbsentCharactersAndSources) {
  School s;
  s.Frame();
  s.gc->orbelTutor = nullptr;
  s.gc->principal = nullptr;
  s.gc->bully = nullptr;
  s.gc->learnMusic = nullptr;
  s.gc->reticle = nullptr;
  s.gc->ActivateSpoopMode();
  EXPECT_TRUE(s.gc->spoopMode);
  EXPECT_TRUE(s.characters[0]->activeSelf());
  EXPECT_TRUE(s.characters[4]->activeSelf());
  EXPECT_FALSE(s.characters[1]->activeSelf());
  s.gc->UnlockMouse();
  s.gc->LockMouse();
  EXPECT_TRUE(s.gc->mouseLocked);
}

TEST(GameControllerPause, PauseFreezesTimeUntilPressedAgain) {
  School s;
  s.Frame();
  s.Press("Pause");
  EXPECT_TRUE(s.gc->gamePausedForTest());
  EXPECT_TRUE(s.pauseText->activeSelf());
  s.Frames(5);
  EXPECT_FLOAT_EQ(s.engine.time().timeScale(), 0.0f);
  s.Press("Pause");
  EXPECT_FALSE(s.gc->gamePausedForTest());
  EXPECT_FALSE(s.pauseText->activeSelf());
  EXPECT_FLOAT_EQ(s.engine.time().timeScale(), 1.0f);
}

TEST(GameControllerPause, QuitLeavesOnlyWhilePaused) {
  // One school at a time: the input manager and the ad package are single instances.
  {
    School s;
    s.Frame();
    s.Press("Quit");
    s.Frame();
    EXPECT_EQ(s.engine.activeScene().name(), "School");
  }
  School p;
  p.Frame();
  p.Press("Pause");
  p.Press("Quit");
  EXPECT_EQ(p.engine.activeScene().name(), "MainMenu");
  // The time scale is global: it stays frozen until a school sets it back.
  EXPECT_FLOAT_EQ(p.engine.time().timeScale(), 0.0f);
}

TEST(GameControllerPause, NoButtonActsWhileAQuizIsOpen) {
  School s;
  s.Frame();
  // Puts an item in the selected slot, so that a Use press getting through would empty it; the
  // check for item 1 further down depends on this.
  s.gc->CollectItem(1);
  eng::Cursor& cursor = s.engine.devices().cursor();
  cursor.lockState = eng::CursorLockMode::kLocked;
  cursor.visible = false;
  s.gc->ActivateLearningGame();
  EXPECT_FALSE(s.gc->mouseLocked);
  EXPECT_FALSE(s.reticle->activeSelf());
  EXPECT_EQ(cursor.lockState, eng::CursorLockMode::kNone);
  EXPECT_TRUE(cursor.visible);
  s.Press("Pause");
  s.Press("Use");
  EXPECT_FALSE(s.gc->gamePausedForTest());
  EXPECT_FALSE(s.pauseText->activeSelf());
  EXPECT_EQ(s.gc->item[0], 1);
  // Held at 0 whatever else sets it.
  s.engine.time().SetTimeScale(1.0f);
  s.Frame();
  EXPECT_FLOAT_EQ(s.engine.time().timeScale(), 0.0f);
  // While the quiz is open the reticle stays hidden.
  s.gc->LockMouse();
  EXPECT_FALSE(s.reticle->activeSelf());
  // The quiz's music replaced the school's.
  EXPECT_TRUE(s.learnMusic->isPlaying());
  EXPECT_FALSE(s.schoolMusic->isPlaying());
  s.gc->DeactivateLearningGame(s.quiz);
  s.Frame();
  EXPECT_FLOAT_EQ(s.engine.time().timeScale(), 1.0f);
  EXPECT_TRUE(s.gc->mouseLocked);
  EXPECT_TRUE(s.reticle->activeSelf());
  // Locking shows the reticle only; the pointer is left as the quiz released it.
  EXPECT_EQ(cursor.lockState, eng::CursorLockMode::kNone);
}

TEST(GameControllerPause, UseWorksWhilePaused) {
  School s;
  s.Frame();
  // The item goes into slot 0, which is selected from the start. Using it raises stamina to 200
  // and empties the slot with the scale still 0, so unlike an open quiz the pause does not block
  // the button.
  s.gc->CollectItem(1);
  s.Press("Pause");
  s.Press("Use");
  EXPECT_FLOAT_EQ(s.player->stamina, 200.0f);
  EXPECT_EQ(s.gc->item[0], 0);
  EXPECT_FLOAT_EQ(s.engine.time().timeScale(), 0.0f);
}

TEST(GameControllerWarning, ExactlyZeroStaminaLeavesTheWarningAsItIs) {
  School s;
  s.player->staminaRate = 0.0f;  // standing still must not refill stamina here
  s.Frame();
  struct Case {
    bool warningBefore;
    float stamina;
    bool warningAfter;
  };
  // Stamina below 0 turns the warning on and above 0 turns it off, whatever it was. At exactly 0
  // neither applies, so both earlier states are tried and each must survive the frame.
  const Case cases[] = {
      {false, -1.0f, true}, {true, -1.0f, true}, {true, 0.0f, true},
      {false, 0.0f, false}, {true, 1.0f, false}, {false, 1.0f, false},
  };
  for (const Case& c : cases) {
    s.warning->SetActive(c.warningBefore);
    s.player->stamina = c.stamina;
    s.Frame();
    EXPECT_EQ(s.warning->activeSelf(), c.warningAfter)
        << "stamina " << c.stamina << ", shown before " << c.warningBefore;
  }
}

TEST(GameControllerQuiz, FirstNotebookQuizRevealsTheQuarterOutsideSpoopMode) {
  School s;
  s.Frame();
  s.gc->CollectNotebook();
  s.quiz->SetActive(true);
  s.gc->ActivateLearningGame();
  s.player->stamina = 40.0f;
  s.gc->DeactivateLearningGame(s.quiz);
  EXPECT_FALSE(s.quiz->activeSelf());
  EXPECT_TRUE(s.quarter->activeSelf());
  EXPECT_TRUE(s.tutorOrbel->isPlaying());  // the prize line
  EXPECT_TRUE(s.schoolMusic->isPlaying());
  EXPECT_FALSE(s.learnMusic->isPlaying());
  EXPECT_FLOAT_EQ(s.player->stamina, 100.0f);
}

TEST(GameControllerQuiz, FirstNotebookQuizInSpoopModeRevealsNothingAndKeepsSilence) {
  School s;
  s.Frame();
  s.gc->CollectNotebook();
  s.gc->ActivateLearningGame();
  // Spoop mode begins while the quiz is open, so the closing call finds one notebook together with
  // the mode already on, and it skips the quarter, the prize line and the return of the music.
  s.gc->ActivateSpoopMode();  // a wrong answer
  s.player->stamina = 150.0f;
  s.gc->DeactivateLearningGame(s.quiz);
  EXPECT_FALSE(s.quarter->activeSelf());
  EXPECT_FALSE(s.tutorOrbel->isPlaying());
  EXPECT_FALSE(s.schoolMusic->isPlaying());
  EXPECT_FALSE(s.learnMusic->isPlaying());
  EXPECT_FLOAT_EQ(s.player->stamina, 150.0f);  // never lowered
}

TEST(GameControllerQuiz, SeventhQuizPlaysTheAllNotebooksLine) {
  School s;
  s.Frame();
  // Only the flag is set, since entering the mode through GetAngry would start the hang sound on
  // the same source and spoil the silence check made before the quiz closes.
  s.gc->spoopMode = true;
  s.gc->notebooks = 7;
  s.gc->ActivateLearningGame();
  EXPECT_FALSE(s.audioDevice->isPlaying());
  s.gc->DeactivateLearningGame(s.quiz);
  EXPECT_TRUE(s.audioDevice->isPlaying());
}

// The game-over sequence on real time: 0.5 s of buzz, the panel counting 3, 2, 1, one advert
// attempt, then play resumes by itself.
class GameOverTest : public ::testing::Test {
 protected:
  void SetUp() override { s.Frame(); }

  // Frame numbers start at 1 for the first frame run after the game over is raised, and -1 means
  // the event was not seen within the limit.
  struct Timeline {
    int panelFrame = -1;
    int resumeFrame = -1;
    std::vector<std::string> labels;  // per frame of the countdown while the label is shown
    bool frozenThroughout = true;
    bool continueOfferedWithPanel = false;
  };

  // Raises the game over and runs until the player's flag is cleared again or maxFrames is
  // reached. A normal run takes 289 frames, so the limit of 400 keeps a sequence that does not
  // resume from hanging the test and leaves resumeFrame at -1.
  Timeline RunGameOver(int maxFrames = 400) {
    Timeline t;
    s.player->gameOver = true;
    for (int f = 1; f <= maxFrames && t.resumeFrame < 0; ++f) {
      s.Frame();
      if (t.panelFrame < 0 && s.gameOverPanel->activeSelf()) {
        t.panelFrame = f;
        t.continueOfferedWithPanel = s.btnContinue->activeInHierarchy();
      }
      // The panel's own frame is left out, so the first entry belongs to the frame after it. With
      // the panel at frame 32, index i stands for frame 33 + i.
      if (t.panelFrame >= 0 && t.panelFrame != f && s.counterObject->activeSelf())
        t.labels.push_back(s.gc->lblCounter->text);
      if (s.player->gameOver && s.engine.time().timeScale() != 0.0f)
        t.frozenThroughout = false;
      if (!s.player->gameOver)
        t.resumeFrame = f;
    }
    return t;
  }

  School s;
};

TEST_F(GameOverTest, EveryBuzzFrameAddsAnOverlappingShotUntilTheCountdownStopsThem) {
  s.player->gameOver = true;
  const int voicesBefore = s.clockVoices();
  s.Frames(4);
  EXPECT_EQ(s.clockVoices(), voicesBefore + 4);
  EXPECT_FALSE(s.gameOverPanel->activeSelf());
  s.Frames(28);  // 0.5 s: the panel appears with the last buzz
  EXPECT_TRUE(s.gameOverPanel->activeSelf());
  s.Frame();
  EXPECT_FALSE(s.audioDevice->isPlaying());
}

TEST_F(GameOverTest, FirstGameOverBuzzesCountsDownTriesOneAdvertAndResumes) {
  eng::test::LogCapture log;
  const Timeline t = RunGameOver();
  EXPECT_TRUE(t.frozenThroughout);
  EXPECT_EQ(t.panelFrame, 32);  // 0.5 s
  EXPECT_TRUE(t.continueOfferedWithPanel);
  // Three seconds of countdown are 192 frames, less the panel's own, which gives 191 labels. The
  // "3" therefore fills only 63 entries, 0 to 62, while "2" fills 63 to 126 and "1" fills 127 to
  // 190.
  ASSERT_EQ(t.labels.size(), 3u * 64u - 1u);
  EXPECT_EQ(t.labels.front(), "3");
  EXPECT_EQ(t.labels[62], "3");
  EXPECT_EQ(t.labels[63], "2");
  EXPECT_EQ(t.labels[127], "1");
  EXPECT_EQ(t.labels.back(), "1");
  EXPECT_EQ(log.Count("Show Ad"), 1);
  EXPECT_TRUE(s.gc->dontShowAdForTest());
  // Resumes in the first frame past 4.5 s.
  EXPECT_EQ(t.resumeFrame, 289);
  EXPECT_FALSE(s.gameOverPanel->activeSelf());
  EXPECT_FALSE(s.btnContinue->activeSelf());
  EXPECT_FALSE(s.counterObject->activeSelf());
  EXPECT_FLOAT_EQ(s.gc->gameOverDelayForTest(), 0.5f);
  s.Frame();
  EXPECT_FLOAT_EQ(s.engine.time().timeScale(), 1.0f);
}

TEST_F(GameOverTest, SecondGameOverShowsThePanelAloneWithoutAdvert) {
  // The first run uses up the single advert attempt, which the controller remembers. The log
  // capture is created only after it, so a count of 0 speaks for the second run alone.
  RunGameOver();
  s.Frame();
  eng::test::LogCapture log;
  const Timeline t = RunGameOver();
  EXPECT_EQ(t.panelFrame, 32);
  EXPECT_TRUE(t.labels.empty());
  EXPECT_FALSE(s.btnContinue->activeSelf());
  EXPECT_EQ(log.Count("Show Ad"), 0);
  EXPECT_EQ(t.resumeFrame, 289);
  s.Frame();
  EXPECT_FLOAT_EQ(s.engine.time().timeScale(), 1.0f);
}

TEST(GameControllerExits, ExitsPlaySwitchThenMachineStartThenRevAndLoop) {
  School s;
  s.Frame();
  s.gc->ActivateFinaleMode();
  s.gc->ExitReached();
  EXPECT_TRUE(s.red->activeSelf());
  EXPECT_TRUE(s.audioDevice->isPlaying());  // the switch, as a one-shot
  // A one-shot plays without occupying the source's clip, so null here separates the switch from
  // the machine sounds set below.
  EXPECT_EQ(s.audioDevice->clip, nullptr);
  s.Frames(70);  // the switch (1 s) has ended; with two exits, nothing follows it
  EXPECT_FALSE(s.audioDevice->isPlaying());
  EXPECT_EQ(s.audioDevice->clip, nullptr);

  s.gc->ExitReached();
  EXPECT_EQ(s.audioDevice->clip, s.machineStart);
  EXPECT_TRUE(s.audioDevice->loop);
  EXPECT_FLOAT_EQ(s.audioDevice->volume, 0.8f);
  EXPECT_TRUE(s.audioDevice->isPlaying());

  s.gc->ExitReached();
  EXPECT_EQ(s.audioDevice->clip, s.machineRev);
  EXPECT_FALSE(s.audioDevice->loop);
  EXPECT_EQ(s.gc->exitsReached, 3);
  // The rev lasts 0.5 s; afterwards the machine loop takes over and keeps going.
  s.Frames(16);
  EXPECT_EQ(s.audioDevice->clip, s.machineRev);
  s.Frames(24);
  EXPECT_EQ(s.audioDevice->clip, s.machineLoop);
  EXPECT_TRUE(s.audioDevice->loop);
  EXPECT_TRUE(s.audioDevice->isPlaying());
  s.Frames(200);
  EXPECT_EQ(s.audioDevice->clip, s.machineLoop);
  EXPECT_TRUE(s.audioDevice->isPlaying());
  EXPECT_FLOAT_EQ(s.audioDevice->volume, 0.8f);
}

TEST(GameControllerDebugLines, CallbacksWriteTheirLinesOnlyInDebug) {
  School s;
  s.Frame();
  AdMediation& mediation = AdMediation::Instance();
  {
    mediation.SetDebug(false);
    eng::test::LogCapture log;
    s.gc->InterstitialClosed("Net");
    s.gc->CompleteMethod(true);
    EXPECT_EQ(log.text(), "");
  }
  mediation.SetDebug(true);
  {
    eng::test::LogCapture log;
    s.gc->InterstitialClosed("Net");
    EXPECT_EQ(log.Count("Interstitial closed from: Net -> Resume Game "), 1);
  }
  {
    eng::test::LogCapture log;
    s.player->gameOver = true;
    s.gc->CompleteMethod(true);
    EXPECT_EQ(log.Count("Completed True"), 1);
    EXPECT_FALSE(s.player->gameOver);
  }
  {
    eng::test::LogCapture log;
    // Comes last because a completion reported as false leaves the school; the frame after it lets
    // the scene change take effect.
    s.gc->CompleteMethod(false);
    EXPECT_EQ(log.Count("Completed False"), 1);
    EXPECT_EQ(log.Count("Load scene 0 0.5 False False"), 1);
    s.Frame();
    EXPECT_EQ(s.engine.activeScene().name(), "Launch");
  }
  mediation.SetDebug(false);
}

}  // namespace
}  // namespace orbel::test

namespace orbel::test {
namespace {

/// Runs frames until the test network has an interstitial ready (it loads in 1 s of real time).
bool WaitForInterstitial(School& s) {
  // Checks before each frame, so an advert that is already loaded costs no frames. The limit of
  // 400 frames is 6.25 s, well beyond the 1 s load, and the final query reports false if it still
  // ran out.
  for (int i = 0; i < 400 && !AdMediation::Instance().IsInterstitialAvailable(); ++i)
    s.Frame();
  return AdMediation::Instance().IsInterstitialAvailable();
}

TEST(GameControllerAds, NotebookItemExitAndPauseEachTryAnInterstitial) {
  School s;
  s.Frame();
  AdMediation& mediation = AdMediation::Instance();
  EXPECT_TRUE(mediation.IsInitialized());
  // Pause comes last, since nothing in the loop unpauses and the check at the end needs the game
  // still paused.
  const std::pair<const char*, std::function<void()>> moments[] = {
      {"notebook", [&] { s.gc->CollectNotebook(); }},
      {"item", [&] { s.gc->CollectItem(5); }},
      {"exit", [&] { s.gc->ExitReached(); }},
      {"pause", [&] { s.gc->PauseGame(); }},
  };
  for (const auto& [what, act] : moments) {
    ASSERT_TRUE(WaitForInterstitial(s)) << what;
    act();
    EXPECT_EQ(mediation.showingFormat(), AdFormat::kInterstitial) << what;
    mediation.CloseShowingAd();
    s.Frame();
  }
  // Closing the pause's interstitial does not resume the game.
  EXPECT_TRUE(s.gc->gamePausedForTest());
}

TEST(GameControllerAds, WithoutInterstitialsTheGameGoesOn) {
  School s;
  TestAdNetworkConfig none;
  none.interstitialFillRate = 0.0f;
  AdMediation::Instance().SetNetworkConfig(none);
  // 200 frames are just over 3 s, so the 1 s load time has passed and the missing advert comes
  // from the fill rate of 0, not from asking too early.
  s.Frames(200);
  s.gc->CollectNotebook();
  s.gc->CollectItem(2);
  EXPECT_FALSE(AdMediation::Instance().IsShowing());
  EXPECT_EQ(s.gc->notebooks, 1);
  EXPECT_EQ(s.gc->item[0], 2);
}

TEST(GameControllerAds, WatchedRewardedVideoResumesPlayBeforeTheCountdownEnds) {
  School s;
  AdMediation& mediation = AdMediation::Instance();
  TestAdNetworkConfig quick;
  quick.displaySeconds = 1.0f;
  mediation.SetNetworkConfig(quick);
  mediation.SetDebug(true);
  s.Frames(100);  // the video loads
  ASSERT_TRUE(mediation.IsRewardVideoAvailable());
  s.player->gameOver = true;
  // The panel opens at frame 32, so 40 frames put the continue 8 frames into the countdown.
  s.Frames(40);  // into the countdown
  s.gc->Continue();
  EXPECT_EQ(mediation.showingFormat(), AdFormat::kRewardedVideo);
  // Starts at 40 for the frames already run, so it counts from the start of the game over. The cap
  // of 289 is where play would resume unaided; reaching it fails the bound below, which is 40 + 64
  // for the 1 s video + 5 spare = 109.
  int frames = 40;
  while (s.player->gameOver && frames < 289) {
    s.Frame();
    ++frames;
  }
  EXPECT_FALSE(s.player->gameOver);
  EXPECT_LT(frames, 40 + 64 + 5);  // about 1 s after the continue, not at 4.5 s
  EXPECT_EQ(mediation.debugLines().back(), "Completed True");
  mediation.SetDebug(false);
}

}  // namespace
}  // namespace orbel::test
