#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/SchoolFixture.h"
#include "game/TapePlayerScript.h"

namespace orbel::test {
namespace {

/// A tape player straight ahead of the player, within the items' reach, and the teacher awake
/// (kept from stepping, so only the tape changes its hearing).
class TapePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.orbel->baseTime = 1000.0f;
    s.orbelObject->SetActive(true);
    s.Frame();
    device = &s.engine.CreateObject("TapePlayer");
    device->transform().SetPosition({0.0f, 0.0f, 5.0f});
    device->AddComponent<eng::BoxCollider>().SetSize({1.0f, 10.0f, 1.0f});
    audio = &device->AddComponent<eng::AudioSource>();
    audio->clip = Clip("tape", 40.0f);
    picture = &device->AddComponent<eng::SpriteRenderer>();
    picture->sprite = openPicture;
    tape = &device->AddComponent<TapePlayerScript>();
    tape->sprite = picture;
    tape->closedSprite = closedPicture;
  }

  School s;
  std::shared_ptr<eng::Sprite> openPicture = std::make_shared<eng::Sprite>();
  std::shared_ptr<eng::Sprite> closedPicture = std::make_shared<eng::Sprite>();
  eng::GameObject* device = nullptr;
  eng::AudioSource* audio = nullptr;
  eng::SpriteRenderer* picture = nullptr;
  TapePlayerScript* tape = nullptr;
};

TEST_F(TapePlayerTest, TheTapeShowsTheClosedPicturePlaysAndDeafensTheTeacher) {
  // Used in the very frame the device appears, before it has run.
  s.gc->item = {6, 0, 0};
  s.gc->SelectSlot(0);
  s.gc->UseItem();
  EXPECT_EQ(s.gc->item[0], 0);
  EXPECT_EQ(picture->sprite, closedPicture);
  EXPECT_TRUE(audio->isPlaying());
  EXPECT_TRUE(s.orbel->antiHearing);
  EXPECT_FLOAT_EQ(s.orbel->antiHearingTime, 30.0f);
  s.orbel->Hear({1.0f, 0.0f, 1.0f}, 1.0f);
  EXPECT_FLOAT_EQ(s.orbel->currentPriorityForTest(), 0.0f);

  // A second start during the deafness sets it back to 30 s and the sound back to its start.
  s.Frames(64 * 10);
  EXPECT_FLOAT_EQ(s.orbel->antiHearingTime, 20.0f);
  EXPECT_GT(audio->time(), 9.0f);
  tape->Play();
  EXPECT_FLOAT_EQ(s.orbel->antiHearingTime, 30.0f);
  EXPECT_LT(audio->time(), 0.1f);
  EXPECT_EQ(picture->sprite, closedPicture);
  s.Frames(64 * 29);
  EXPECT_TRUE(s.orbel->antiHearing);
}

TEST_F(TapePlayerTest, TheSoundIsHeldWhileTheGameTimeStandsStill) {
  // Started during a pause: held from the next frame, going on once the game runs.
  s.Frame();
  s.gc->PauseGame();
  tape->Play();
  s.Frame();
  EXPECT_TRUE(audio->isPaused());
  s.Frames(64 * 5);
  EXPECT_TRUE(audio->isPaused());
  EXPECT_LT(audio->time(), 0.1f);
  EXPECT_FLOAT_EQ(s.orbel->antiHearingTime, 30.0f);
  s.gc->UnpauseGame();
  s.Frame();
  EXPECT_TRUE(audio->isPlaying());

  // Paused while it plays: held where it is, resumed from there.
  s.Frames(64 * 2);
  s.gc->PauseGame();
  s.Frame();
  ASSERT_TRUE(audio->isPaused());
  const float at = audio->time();
  s.Frames(64 * 3);
  EXPECT_FLOAT_EQ(audio->time(), at);
  s.gc->UnpauseGame();
  s.Frames(64);
  EXPECT_TRUE(audio->isPlaying());
  EXPECT_NEAR(audio->time(), at + 1.0f, 0.05f);
}

}  // namespace
}  // namespace orbel::test
