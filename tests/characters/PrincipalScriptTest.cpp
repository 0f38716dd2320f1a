#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "PrincipalWorld.h"
#include "characters/PrincipalScript.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace orbel::test {
namespace {

constexpr float kDt = PrincipalWorld::kDt;
const glm::vec3 kOfficePrincipal = PrincipalScript::kOfficePrincipalSpot;
const glm::vec3 kOfficePlayer = PrincipalScript::kOfficePlayerSpot;

/// The player has been sent to the office.
bool InDetention(const PrincipalWorld& w) {
  return glm::distance(w.PlayerPosition(), kOfficePlayer) < 1e-4f;
}

// --- Judging rule breaks ---------------------------------------------------------------------

// Sight is a ray to the player with no field of view; only guilt above 0 counts, and a wall in
// between hides the player.
TEST(PrincipalScriptTest, ChasesOnlyAGuiltyPlayerInSight) {
  struct Case {
    const char* name;
    glm::vec3 player;
    float guilt;
    bool chased;
  };
  const Case cases[] = {
      {"guilty, in front", {30.0f, 0.0f, 38.0f}, 1.0f, true},
      {"guilty, behind", {30.0f, 0.0f, 22.0f}, 1.0f, true},
      {"guilty, barely", {30.0f, 0.0f, 22.0f}, 0.001f, true},
      {"guilt run out to 0", {30.0f, 0.0f, 22.0f}, 0.0f, false},
      {"guilt run out below 0", {30.0f, 0.0f, 22.0f}, -0.01f, false},
      {"guilty, behind the wall", PrincipalWorld::kHidden, 1.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrincipalWorld w;
    w.principalObject->transform().LookAt({30.0f, 0.0f, 50.0f});  // facing +z
    w.PlacePlayer(c.player);
    w.Guilty("running", c.guilt);
    w.Activate();
    // Half a second of sight and a little more; a chase that starts has not caught anyone yet.
    w.Frames(PrincipalWorld::FramesFor(c.chased ? 0.6f : 3.0f));
    EXPECT_EQ(w.principal->angry, c.chased);
    if (!c.chased) {
      EXPECT_FALSE(w.principal->seesRuleBreak);
      EXPECT_EQ(w.principal->timeSeenRuleBreak, 0.0f);
    }
    EXPECT_EQ(w.principal->detentionsForTest(), 0);
  }
}

// The chase begins in the frame in which uninterrupted sight reaches half a second; a physics
// step without sight starts the count again from 0.
TEST(PrincipalScriptTest, HalfASecondOfUninterruptedSightStartsTheChase) {
  PrincipalWorld w;
  w.PlacePlayer({30.0f, 0.0f, 22.0f});
  w.Guilty("running");
  w.Activate();
  ASSERT_TRUE(w.RunUntil([&] { return w.principal->seesRuleBreak; }, 10));

  // A third of a second: not yet.
  w.Frames(20);
  EXPECT_FALSE(w.principal->angry);
  EXPECT_FLOAT_EQ(w.principal->timeSeenRuleBreak, 21 * kDt);

  // Out of sight for one physics step, then back. 0.5 s = 32 frames of 1/64 s, counting the
  // frame in which the rule break is first seen again.
  w.PlacePlayer(PrincipalWorld::kHidden);
  ASSERT_TRUE(w.RunUntil([&] { return !w.principal->seesRuleBreak; }, 5));
  EXPECT_EQ(w.principal->timeSeenRuleBreak, 0.0f);
  w.PlacePlayer({30.0f, 0.0f, 22.0f});
  ASSERT_TRUE(w.RunUntil([&] { return w.principal->seesRuleBreak; }, 5));
  w.Frames(30);
  EXPECT_FALSE(w.principal->angry) << "the interrupted count must start again";
  w.Frame();
  EXPECT_TRUE(w.principal->angry);
  EXPECT_FALSE(w.principal->seesRuleBreak);
  EXPECT_EQ(w.principal->timeSeenRuleBreak, 0.0f);
}

// The rule line belongs to the guilt type; it replaces whatever was still waiting to be said.
// An unknown type says nothing but still starts the chase.
TEST(PrincipalScriptTest, SaysTheRuleLineOfTheGuiltType) {
  struct Case {
    std::string type;
    std::shared_ptr<eng::AudioClip> PrincipalWorld::*line;  // null: no line
  };
  const Case cases[] = {
      {"running", &PrincipalWorld::noRunning},
      {"faculty", &PrincipalWorld::noFaculty},
      {"food", &PrincipalWorld::noEating},
      {"drink", &PrincipalWorld::noDrinking},
      {"escape", &PrincipalWorld::noEscaping},
      {"skipping class", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("guilt type \"" + c.type + "\"");
    PrincipalWorld w;
    w.Activate();
    w.SilenceQueue();
    w.Frame();
    w.queue->QueueAudio(PrincipalWorld::Clip("an old line"));
    w.PlacePlayer({30.0f, 0.0f, 22.0f});
    w.Guilty(c.type);
    ASSERT_TRUE(w.RunUntil([&] { return w.principal->angry; }, 40));
    const auto queued = w.Queued();
    if (c.line == nullptr) {
      EXPECT_TRUE(queued.empty());
    } else {
      ASSERT_EQ(queued.size(), 1u);
      EXPECT_EQ(queued[0], w.*c.line);
    }
  }
}

// Inside the office the Principal judges nothing, and even an angry Principal catches nobody
// there; it catches the player it follows out as soon as it is outside.
TEST(PrincipalScriptTest, InsideTheOfficeNothingIsJudgedAndNobodyCaught) {
  PrincipalWorld w;
  const glm::vec3 inside{0.0f, 0.0f, -3.0f};
  w.SetLocations({inside});
  w.PlacePrincipal(inside);
  w.PlacePlayer({0.0f, 0.0f, 12.0f});
  w.Guilty("food");
  w.Activate();
  w.Frames(PrincipalWorld::FramesFor(2.0f));
  EXPECT_TRUE(w.principal->inOffice);
  EXPECT_FALSE(w.principal->seesRuleBreak);
  EXPECT_FALSE(w.principal->angry);

  // Angry in the office, with the player touching it there.
  w.principal->angry = true;
  w.PlacePlayer({0.0f, 0.0f, -4.5f});
  w.Frames(PrincipalWorld::FramesFor(1.0f));
  EXPECT_TRUE(w.principal->angry);
  EXPECT_FALSE(InDetention(w));
  EXPECT_EQ(w.principal->detentionsForTest(), 0);
  EXPECT_LE(w.door->lockTime, 0.0f);

  // The player walks out; the Principal follows and catches the player outside.
  w.PlacePlayer({0.0f, 0.0f, 6.0f});
  ASSERT_TRUE(w.RunUntil([&] { return InDetention(w); }, PrincipalWorld::FramesFor(3.0f)));
  EXPECT_EQ(w.principal->detentionsForTest(), 1);
}

// --- The chase and the detention -------------------------------------------------------------

// The chase follows the player wherever the player goes.
TEST(PrincipalScriptTest, ChaseFollowsThePlayerEveryPhysicsStep) {
  PrincipalWorld w;
  w.Activate();
  w.Frame();
  w.PlacePlayer({40.0f, 0.0f, 10.0f});
  w.Guilty("drink");
  ASSERT_TRUE(w.RunUntil([&] { return w.principal->angry; }, 40));
  w.playerScript->guilt = 0.0f;  // the chase does not depend on guilt any more

  for (const glm::vec3 p : {glm::vec3(-30.0f, 0.0f, -30.0f), glm::vec3(40.0f, 0.0f, -40.0f)}) {
    w.PlacePlayer(p);
    w.Frames(3);  // at least one physics step
    EXPECT_LT(Flat(w.agent->destination(), p), 0.1f);
    EXPECT_TRUE(w.principal->angry);
    EXPECT_GT(w.principal->coolDown, 0.9f);
  }
}

// Contact after a chase: both to their points in the office, the player facing the Principal,
// the door locked for the first detention's 15 seconds, the announcement queued behind the rule
// line still waiting, the teacher called to the office with priority 5. The Principal then
// stands 5 seconds before it wanders again, and the text counts the detention down.
TEST(PrincipalScriptTest, DetentionInTheOffice) {
  PrincipalWorld w;
  w.PlacePlayer({30.0f, 0.0f, 24.0f});
  w.Guilty("running");
  w.Activate();
  w.SilenceQueue();
  ASSERT_TRUE(w.RunUntil([&] { return InDetention(w); }, PrincipalWorld::FramesFor(3.0f)));

  // Places.
  EXPECT_EQ(w.PlayerPosition(), kOfficePlayer);
  EXPECT_LT(Flat(w.PrincipalPosition(), kOfficePrincipal), 0.05f);
  const glm::vec3 facing = w.playerObject->transform().forward();
  EXPECT_NEAR(facing.x, 0.0f, 1e-3f);
  EXPECT_NEAR(facing.y, 0.0f, 1e-3f);
  EXPECT_NEAR(facing.z, -1.0f, 1e-3f);
  const glm::quat kept = w.playerScript->playerRotationForTest();
  EXPECT_NEAR(std::abs(glm::dot(kept, w.playerObject->transform().rotation())), 1.0f, 1e-5f)
      << "the player's controller must keep the turn";

  // The Principal's state; frame time has run once since the catch.
  EXPECT_FALSE(w.principal->angry);
  EXPECT_TRUE(w.principal->inOffice);
  EXPECT_TRUE(w.agent->isStopped());
  EXPECT_FLOAT_EQ(w.principal->coolDown, 5.0f - kDt);
  EXPECT_EQ(w.principal->detentionsForTest(), 1);

  // The door.
  EXPECT_FLOAT_EQ(w.door->lockTime, 15.0f - kDt);
  EXPECT_TRUE(w.door->doorLockedForTest());

  // What is said, in order.
  const auto queued = w.Queued();
  ASSERT_EQ(queued.size(), 5u);
  EXPECT_EQ(queued[0], w.noRunning) << "the rule line still waiting comes first";
  EXPECT_EQ(queued[1], w.delay);
  EXPECT_EQ(queued[2], w.times[0]);
  EXPECT_EQ(queued[3], w.detention);
  EXPECT_TRUE(queued[4] == w.scolds[0] || queued[4] == w.scolds[1] || queued[4] == w.scolds[2]);

  // The teacher heads for the office, not for where the player was caught.
  EXPECT_FLOAT_EQ(w.orbel->currentPriorityForTest(), PrincipalScript::kDetentionNoisePriority);
  EXPECT_LT(Flat(w.orbelAgent->destination(), kOfficePrincipal), 0.5f);
  w.orbel->Hear({30.0f, 0.0f, -30.0f}, 1.0f);  // a door, somewhere else
  EXPECT_LT(Flat(w.orbelAgent->destination(), kOfficePrincipal), 0.5f);

  // The player stays put meanwhile; nothing here is guilty any more.
  w.playerScript->guilt = 0.0f;
  std::vector<std::string> texts{w.detentionText->text};
  w.probe->onLate = [&] {
    if (w.detentionText->text != texts.back())
      texts.push_back(w.detentionText->text);
  };

  // Standing 5 seconds, then wandering again.
  w.Frames(PrincipalWorld::FramesFor(4.9f));
  EXPECT_TRUE(w.agent->isStopped());
  EXPECT_LT(Flat(w.PrincipalPosition(), kOfficePrincipal), 0.05f);
  w.Frames(PrincipalWorld::FramesFor(0.2f));
  EXPECT_FALSE(w.agent->isStopped());

  // The door stays locked for the 15 seconds, and the text counts them down.
  w.Frames(PrincipalWorld::FramesFor(15.0f - 5.1f) - 4);
  EXPECT_TRUE(w.door->doorLockedForTest());
  EXPECT_GT(w.door->lockTime, 0.0f);
  w.Frames(8);
  EXPECT_FALSE(w.door->doorLockedForTest());
  EXPECT_LE(w.door->lockTime, 0.0f);

  std::vector<std::string> expected;
  for (int s = 15; s >= 1; --s)
    expected.push_back("You have detention! \n" + std::to_string(s) + " seconds remain!");
  expected.push_back("");
  EXPECT_EQ(texts, expected);
}

// A Principal carried out of the office while it still stands after a detention (Sweep pushes
// everyone along) and then sent on a chase must walk: a chase on a stopped agent would hold it
// angry on the spot for the rest of the game.
TEST(PrincipalScriptTest, ChaseStartedWhileStandingAfterADetentionWalks) {
  PrincipalWorld w;
  w.PlacePlayer({30.0f, 0.0f, 24.0f});
  w.Guilty("running");
  w.Activate();
  ASSERT_TRUE(w.RunUntil([&] { return InDetention(w); }, PrincipalWorld::FramesFor(3.0f)));
  w.Frames(PrincipalWorld::FramesFor(1.0f));
  ASSERT_TRUE(w.agent->isStopped());

  w.PlacePrincipal({0.0f, 0.0f, 10.0f});  // out of the office, with 4 seconds still to stand
  w.PlacePlayer({0.0f, 0.0f, 16.0f});
  ASSERT_TRUE(w.RunUntil([&] { return w.principal->angry; }, PrincipalWorld::FramesFor(1.0f)));
  ASSERT_GT(w.principal->coolDown, 0.0f);
  ASSERT_TRUE(w.RunUntil([&] { return InDetention(w); }, PrincipalWorld::FramesFor(2.5f)));
  EXPECT_EQ(w.principal->detentionsForTest(), 2);
}

// Each detention locks the door longer: 15, 30, 45, 60 seconds, then 99 for the fifth and every
// later one, each announced with its own spoken length.
TEST(PrincipalScriptTest, DetentionTimeGrowsWithEachDetention) {
  struct Row {
    float seconds;
    int clip;       // index of the spoken length
    int afterward;  // detentions counted after it
  };
  const Row rows[] = {{15.0f, 0, 1}, {30.0f, 1, 2}, {45.0f, 2, 3}, {60.0f, 3, 4},
                      {99.0f, 4, 4}, {99.0f, 4, 4}, {99.0f, 4, 4}};
  PrincipalWorld w;
  w.Activate();
  w.SilenceQueue();
  w.Frame();
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "detention " << ++n);
    // Back out of the office, the player beside the Principal and breaking a rule.
    w.PlacePrincipal(PrincipalWorld::kPrincipalStart);
    w.PlacePlayer(PrincipalWorld::kPrincipalStart + glm::vec3(0.0f, 0.0f, -0.8f));
    w.Guilty("faculty");
    ASSERT_TRUE(w.RunUntil([&] { return InDetention(w); }, PrincipalWorld::FramesFor(3.0f)));

    EXPECT_FLOAT_EQ(w.door->lockTime, row.seconds - kDt);
    const auto queued = w.Queued();
    ASSERT_EQ(queued.size(), 5u);
    EXPECT_EQ(queued[2], w.times[static_cast<std::size_t>(row.clip)]);
    EXPECT_EQ(w.principal->detentionsForTest(), row.afterward);
    w.Frames(3);  // a physics step in the office, so that leaving it is noticed
  }
}

// --- Roaming ---------------------------------------------------------------------------------

/// Seconds since the Principal's first run at which it took a new wander target.
std::vector<float> PickTimes(PrincipalWorld& w, float seconds) {
  std::vector<float> picks;
  float last = 0.0f;
  int frame = 0;
  w.probe->onFixed = [&] {
    if (w.principal->coolDown > last)
      picks.push_back(static_cast<float>(frame) * kDt);
    last = w.principal->coolDown;
  };
  w.probe->onLate = [&] {
    ++frame;
    last = w.principal->coolDown;
  };
  w.Activate();
  w.Frame();  // the Principal wakes
  w.Frames(PrincipalWorld::FramesFor(seconds));
  w.probe->onFixed = nullptr;
  w.probe->onLate = nullptr;
  return picks;
}

// A Principal that cannot move (its target is where it stands) picks a new target as soon as
// the 1-second cool-down after the last pick is over: the first at once.
TEST(PrincipalScriptTest, StandingPrincipalPicksATargetEverySecond) {
  PrincipalWorld w;
  w.PlacePlayer(PrincipalWorld::kHidden);
  const std::vector<float> picks = PickTimes(w, 5.5f);
  ASSERT_GE(picks.size(), 5u);
  EXPECT_LE(picks[0], 2 * kDt) << "the first physics step finds the agent still";
  for (std::size_t i = 1; i < picks.size(); ++i) {
    const float gap = picks[i] - picks[i - 1];
    EXPECT_GE(gap, 1.0f) << "pick " << i;
    // Once the cool-down is over, the next physics step picks.
    EXPECT_LE(gap, 1.0f + eng::Time::kFixedDeltaTime + kDt + 1e-4f) << "pick " << i;
  }
}

// A walking Principal keeps its target until it arrives, however long the walk.
TEST(PrincipalScriptTest, WalkingPrincipalKeepsItsTargetUntilItArrives) {
  PrincipalWorld w;
  const glm::vec3 far{30.0f, 0.0f, -10.0f};  // 40 units at 5 units/s
  w.SetLocations({far});
  w.PlacePlayer(PrincipalWorld::kHidden);
  const std::vector<float> picks = PickTimes(w, 10.0f);
  ASSERT_GE(picks.size(), 2u);
  EXPECT_GE(picks[1], 40.0f / 5.0f - 0.1f) << "no new target on the way";
  EXPECT_LE(picks[1], 40.0f / 5.0f + 0.5f) << "a new target soon after arriving";
  EXPECT_LT(Flat(w.PrincipalPosition(), far), 0.5f);
}

// One wander in ten whistles, on the second source.
TEST(PrincipalScriptTest, WhistlesOneWanderInTen) {
  PrincipalWorld w(11);
  w.PlacePlayer(PrincipalWorld::kHidden);
  w.Activate();
  w.Frame();
  w.quiet->Stop();
  int whistles = 0;
  constexpr int kWanders = 4000;
  for (int i = 0; i < kWanders; ++i) {
    w.principal->Wander();
    if (w.quiet->isPlaying()) {
      ++whistles;
      w.quiet->Stop();
    }
  }
  // 400 expected; the bounds are about five standard deviations out.
  EXPECT_GT(whistles, 300);
  EXPECT_LT(whistles, 500);
  EXPECT_FALSE(w.voice->isPlaying()) << "the whistle is not the voice";
}

}  // namespace
}  // namespace orbel::test
