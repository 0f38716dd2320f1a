#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "PlaytimeWorld.h"
#include "characters/PlaytimeScript.h"
#include "engine/core/Inspect.h"

namespace orbel::test {
namespace {

constexpr float kDt = PlaytimeWorld::kDt;
constexpr float kTol = 1e-3f;

int Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

/// Wakes Playtime with the player out of sight and lets it start wandering.
void StartWandering(PlaytimeWorld& w) {
  w.HidePlayer();
  w.Activate();
  w.Frames(2);
}

// ---- Roaming ----

// The first run wanders at once: a new target from the selector, walked to at speed 15, with a
// random line; the line said is the one `audVal` names.
TEST(PlaytimeRoaming, FirstRunWandersToTheMarkerWithARandomLine) {
  PlaytimeWorld w;
  StartWandering(w);
  EXPECT_FALSE(w.playtime->playerSeen);
  EXPECT_FLOAT_EQ(w.agent->speed, PlaytimeScript::kWanderSpeed);
  EXPECT_LT(AcrossFloor(w.agent->destination(), w.marker->transform().position()), kTol);
  EXPECT_GT(w.playtime->coolDown, 0.9f);
  EXPECT_EQ(w.said->Take(),
            (std::vector<std::string>{"random" + std::to_string(w.playtime->audVal)}));
  w.Frames(32);
  EXPECT_NEAR(glm::length(w.agent->velocity()), PlaytimeScript::kWanderSpeed, 0.1f);
}

// The random line is said only when Playtime is not already talking; the pick is 0 or 1, each
// about half the time (the ends of [0, 1] are the only values, so halves split them evenly).
TEST(PlaytimeRoaming, RandomLineOnlyWhenIdleAndBothLinesComeUp) {
  PlaytimeWorld w;
  StartWandering(w);
  w.said->Take();

  w.voice->clip = PlaytimeWorld::Clip("chatter");
  w.voice->loop = true;
  w.voice->Play();
  w.playtime->Wander();
  w.Frame();
  EXPECT_EQ(w.said->Take(), (std::vector<std::string>{"chatter"}));
  w.voice->Stop();

  int ones = 0;
  constexpr int kPicks = 2000;
  for (int i = 0; i < kPicks; ++i) {
    w.playtime->Wander();
    ASSERT_TRUE(w.playtime->audVal == 0 || w.playtime->audVal == 1) << w.playtime->audVal;
    ones += w.playtime->audVal;
  }
  EXPECT_NEAR(static_cast<double>(ones) / kPicks, 0.5, 0.05);
}

// Having arrived (or stalled) with the cool-down over, Playtime picks the next target; the
// 1-second cool-down keeps a fresh target from being replaced before the agent gets going.
TEST(PlaytimeRoaming, ArrivingPicksTheNextTarget) {
  PlaytimeWorld w;
  w.SetLocations({{40.0f, 0.0f, -10.0f}});  // 10 units away: there in under a second
  StartWandering(w);
  ASSERT_TRUE(w.FramesUntil([&] { return w.agent->arrived(); }, 64 * 3));
  float last = w.playtime->coolDown;
  ASSERT_TRUE(w.FramesUntil(
      [&] {
        const bool picked = w.playtime->coolDown > last;
        last = w.playtime->coolDown;
        return picked;
      },
      64 * 2));
  w.said->Take();
  // Standing at the only location: a new pick (the same place) every second or so (the next
  // physics step after the cool-down has run out), each with a random line, the last having
  // ended.
  int picks = 0;
  for (int i = 0; i < 64 * 3 + 8; ++i) {
    w.Frame();
    if (w.playtime->coolDown > last)
      ++picks;
    last = w.playtime->coolDown;
  }
  EXPECT_EQ(picks, 3);
  EXPECT_EQ(w.said->Take().size(), 3u);
}

// ---- Sight and the chase ----

struct SightCase {
  const char* name;
  glm::vec3 player;
  float playCool;
  bool chases;
};

class PlaytimeSight : public ::testing::TestWithParam<SightCase> {};

// Seen through a clear line within 80 units while `playCool` has run out: Playtime runs at the
// player at speed 25. Beyond 80 units, behind the wall, or cooling down after a minigame: not.
TEST_P(PlaytimeSight, ChasesOnlyWhenSeenNearEnoughAndCooledDown) {
  const SightCase& c = GetParam();
  PlaytimeWorld w;
  w.PlacePlayer(c.player);
  w.Activate();
  w.playtime->playCool = c.playCool;
  w.Frames(3);
  EXPECT_EQ(w.playtime->playerSeen, c.chases);
  if (c.chases) {
    EXPECT_FLOAT_EQ(w.agent->speed, PlaytimeScript::kChaseSpeed);
    EXPECT_LT(AcrossFloor(w.agent->destination(), c.player), 0.5f);
  } else {
    EXPECT_FLOAT_EQ(w.agent->speed, PlaytimeScript::kWanderSpeed);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Playtime, PlaytimeSight,
    ::testing::Values(SightCase{"Near", {0.0f, 1.0f, 0.0f}, 0.0f, true},
                      SightCase{"JustInside80", {-48.0f, 1.0f, 0.0f}, 0.0f, true},
                      SightCase{"JustBeyond80", {-52.0f, 1.0f, 0.0f}, 0.0f, false},
                      SightCase{"BehindTheWall", {0.0f, 1.0f, 40.0f}, 0.0f, false},
                      SightCase{"CoolingDown", {0.0f, 1.0f, 0.0f}, 5.0f, false},
                      SightCase{"CoolDownRunOut", {0.0f, 1.0f, 0.0f}, -0.01f, true}),
    [](const ::testing::TestParamInfo<SightCase>& p) { return std::string(p.param.name); });

// The greeting once per chase; the chase is given up 0.2 s after the player leaves sight, and
// spotting the player again starts a new chase with a new greeting.
TEST(PlaytimeChase, GreetsOncePerChaseAndGivesUpSoonAfterLosingSight) {
  PlaytimeWorld w;
  w.PlacePlayer({0.0f, 1.0f, -30.0f});
  w.Activate();
  w.Frames(16);
  ASSERT_TRUE(w.playtime->playerSeen);
  EXPECT_TRUE(w.playtime->playerSpotted);
  EXPECT_EQ(Count(w.said->Take(), "letsPlay"), 1);
  w.Frames(16);
  EXPECT_EQ(Count(w.said->Take(), "letsPlay"), 0) << "said once, not at every step";

  w.HidePlayer();
  w.Frames(PlaytimeWorld::FramesFor(0.15f));
  EXPECT_TRUE(w.playtime->playerSeen) << "still heading for where the player was";
  w.Frames(PlaytimeWorld::FramesFor(0.1f));
  EXPECT_FALSE(w.playtime->playerSeen);
  EXPECT_FALSE(w.playtime->playerSpotted);
  EXPECT_FLOAT_EQ(w.agent->speed, PlaytimeScript::kWanderSpeed);

  w.PlacePlayer({w.PlaytimePosition().x, 1.0f, w.PlaytimePosition().z - 20.0f});
  w.Frames(4);
  EXPECT_TRUE(w.playtime->playerSeen);
  EXPECT_EQ(Count(w.said->Take(), "letsPlay"), 1);
}

// The greeting is not held back by a line already being said.
TEST(PlaytimeChase, GreetingIsSaidOverOtherLines) {
  PlaytimeWorld w;
  StartWandering(w);
  ASSERT_TRUE(w.voice->isPlaying()) << "the first wander's line";
  w.said->Take();
  w.PlacePlayer({w.PlaytimePosition().x, 1.0f, w.PlaytimePosition().z - 20.0f});
  w.Frames(3);
  EXPECT_EQ(w.said->Take(), (std::vector<std::string>{"letsPlay"}));
}

// ---- Catching the player ----

// Running into the player opens the minigame; Playtime is put at once at the first wander
// location (in list order) at least 10 units from the player, and stands there.
TEST(PlaytimeCatch, TouchingThePlayerOpensTheMinigameAndSendsPlaytimeAway) {
  PlaytimeWorld w;
  w.SetLocations(
      {{3.0f, 0.0f, 3.0f}, {-5.0f, 0.0f, -6.0f}, {20.0f, 0.0f, -20.0f}, {-40.0f, 0.0f, -40.0f}});
  w.Activate();
  ASSERT_TRUE(w.FramesUntil([&] { return w.player->jumpRope; }, 64 * 3));
  EXPECT_TRUE(w.screen->activeSelf());
  EXPECT_EQ(w.jumpCount->text, "0/5");
  EXPECT_LT(AcrossFloor(w.PlaytimePosition(), w.PlayerPosition()), 1.1f);
  ASSERT_TRUE(w.FramesUntil([&] { return w.playtime->jumpRopeStarted; }, 4));
  EXPECT_LT(AcrossFloor(w.PlaytimePosition(), {20.0f, 0.0f, -20.0f}), kTol);
  EXPECT_FLOAT_EQ(w.agent->speed, 0.0f);
  EXPECT_FLOAT_EQ(w.playtime->playCool, PlaytimeScript::kPlayCoolTime - kDt);

  const glm::vec3 sentTo = w.PlaytimePosition();
  w.Frames(64 * 3);
  EXPECT_LT(AcrossFloor(w.PlaytimePosition(), sentTo), kTol) << "stands while the game runs";
  EXPECT_TRUE(w.player->jumpRope);
  const std::vector<std::string> said = w.said->Take();
  EXPECT_EQ(Count(said, "letsPlay"), 1);
  EXPECT_EQ(Count(said, "readyGo"), 1);
}

// With no wander location 10 units from the player, Playtime goes 10 units behind itself.
TEST(PlaytimeCatch, WithNoLocationFarEnoughGoesTenUnitsBehindItself) {
  PlaytimeWorld w;
  w.SetLocations({{5.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f}, {-6.0f, 0.0f, -6.0f}});
  w.agent->updateRotation = false;  // facing +Z throughout
  w.PlacePlayer({0.0f, 1.0f, 0.0f});
  w.Activate();
  w.Frame();
  w.PlacePlaytime({2.0f, 0.0f, 1.0f});
  w.player->ActivateJumpRope();
  ASSERT_TRUE(w.FramesUntil([&] { return w.playtime->jumpRopeStarted; }, 4));
  EXPECT_LT(AcrossFloor(w.PlaytimePosition(), {2.0f, 0.0f, -9.0f}), kTol);
}

// While the minigame runs `playCool` is held at 15; it counts down from the end of the game.
// Until it has run out Playtime neither chases the player nor can be touched into a new game.
TEST(PlaytimeCatch, LeavesThePlayerAloneForFifteenSecondsAfterTheGame) {
  PlaytimeWorld w;
  w.SetLocations({{40.0f, 0.0f, -40.0f}, {-40.0f, 0.0f, -40.0f}, {0.0f, 0.0f, -50.0f}});
  w.Activate();
  ASSERT_TRUE(w.FramesUntil([&] { return w.player->jumpRope; }, 64 * 3));
  w.Frames(64 * 20);  // a long game: nothing runs down meanwhile
  EXPECT_GT(w.playtime->playCool, PlaytimeScript::kPlayCoolTime - 0.05f);
  w.player->DeactivateJumpRope();
  w.Frames(64 * 5);
  EXPECT_NEAR(w.playtime->playCool, 10.0f, 0.05f);

  // In plain sight and then touching: no chase, no game.
  w.PlacePlayer({w.PlaytimePosition().x + 0.5f, 1.0f, w.PlaytimePosition().z});
  w.Frames(64 * 5);
  EXPECT_FALSE(w.playtime->playerSeen);
  EXPECT_FALSE(w.player->jumpRope);

  // Run out: touching the player starts the next game.
  w.PlacePlayer({0.0f, 1.0f, 0.0f});
  ASSERT_TRUE(w.FramesUntil([&] { return w.player->jumpRope; }, 64 * 12));
  EXPECT_LE(w.playtime->playCool, 0.0f) << "not before the cool-down ran out";
}

// ---- Fields ----

class NameSink : public eng::FieldSink {
 public:
  std::vector<std::string> names;
  void Field(std::string_view name, bool) override { names.emplace_back(name); }
  void Field(std::string_view name, int) override { names.emplace_back(name); }
  void Field(std::string_view name, float) override { names.emplace_back(name); }
  void Field(std::string_view name, const std::string&) override { names.emplace_back(name); }
  void Field(std::string_view name, const glm::vec3&) override { names.emplace_back(name); }
  void Field(std::string_view name, const std::vector<int>&) override { names.emplace_back(name); }
  void Reference(std::string_view name, const eng::GameObject*) override {
    names.emplace_back(name);
  }
};

// Script tests and dumps read the fields under these names.
TEST(PlaytimeInspect, ListsFieldsUnderTheirOwnNames) {
  PlaytimeWorld w;
  NameSink playtime;
  w.playtime->Inspect(playtime);
  std::vector<std::string> expected{"playerSeen",    "audVal",         "player",   "ps",
                                    "wanderTarget",  "wanderer",       "coolDown", "playCool",
                                    "playerSpotted", "jumpRopeStarted"};
  for (int i = 0; i < 10; ++i)
    expected.push_back("aud_Numbers[" + std::to_string(i) + "]");
  for (const char* name : {"aud_Random[0]", "aud_Random[1]", "aud_Oops", "aud_LetsPlay",
                           "aud_Congrats", "aud_ReadyGo", "audioDevice"})
    expected.emplace_back(name);
  EXPECT_EQ(playtime.names, expected);

  NameSink jumpRope;
  w.jumpRope->Inspect(jumpRope);
  EXPECT_EQ(jumpRope.names,
            (std::vector<std::string>{"jumpCount", "rope", "cs", "ps", "playtime", "jumps",
                                      "jumpDelay", "ropePosition", "ropeHit", "jumpStarted"}));
}

}  // namespace
}  // namespace orbel::test
