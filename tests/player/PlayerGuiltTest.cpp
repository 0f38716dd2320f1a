#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "PlayerWorld.h"
#include "engine/physics/RigidBody.h"

namespace orbel::test {
namespace {

constexpr float kDt = PlayerWorld::kDt;

struct GuiltCase {
  const char* name;
  float guilt;
  const char* type;
  const char* newType;
  float amount;
  float guiltAfter;
  const char* typeAfter;
};

void PrintTo(const GuiltCase& c, std::ostream* os) {
  *os << c.name;
}

class ResetGuiltTest : public ::testing::TestWithParam<GuiltCase> {};

TEST_P(ResetGuiltTest, ReplacesOnlyWhenAtLeastWhatRemains) {
  const GuiltCase& c = GetParam();
  PlayerWorld w;
  w.player->guilt = c.guilt;
  w.player->guiltType = c.type;
  w.player->ResetGuilt(c.newType, c.amount);
  EXPECT_FLOAT_EQ(w.player->guilt, c.guiltAfter);
  EXPECT_EQ(w.player->guiltType, c.typeAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Player, ResetGuiltTest,
    ::testing::Values(GuiltCase{"First", 0.0f, "", "food", 1.0f, 1.0f, "food"},
                      GuiltCase{"Longer", 0.08f, "running", "faculty", 1.0f, 1.0f, "faculty"},
                      GuiltCase{"Equal", 1.0f, "faculty", "drink", 1.0f, 1.0f, "drink"},
                      GuiltCase{"Shorter", 12.0f, "escape", "food", 1.0f, 12.0f, "escape"},
                      GuiltCase{"AfterRunOut", -0.01f, "escape", "drink", 0.0f, 0.0f, "drink"}),
    [](const ::testing::TestParamInfo<GuiltCase>& p) { return p.param.name; });

TEST(PlayerGuilt, CountsDownByFrameTimeAndStopsAtZero) {
  PlayerWorld w;
  w.player->ResetGuilt("food", 1.0f);
  w.Frames(49);
  EXPECT_NEAR(w.player->guilt, 0.02f, 1e-4f);
  w.Frames(2);
  const float ended = w.player->guilt;
  EXPECT_LE(ended, 0.0f);
  EXPECT_GT(ended, -kDt);
  w.Frames(50);
  EXPECT_FLOAT_EQ(w.player->guilt, ended);
  EXPECT_EQ(w.player->guiltType, "food");  // the type is never cleared

  // Frozen time (pause, quiz) stops the count.
  w.player->ResetGuilt("drink", 1.0f);
  w.engine.time().SetTimeScale(0.0f);
  w.Frames(30);
  EXPECT_FLOAT_EQ(w.player->guilt, 1.0f);
}

// Running straight through a faculty-only room: the running record is replaced on entry, the
// room's second outlasts the running tenth, and running counts again only once it has run out.
TEST(PlayerGuilt, RunningThroughFacultyRoomLeavesFacultyGuilt) {
  PlayerWorld w;
  w.PlacePlayer({20.0f, 1.0f, 0.0f});  // in line with the room, which spans z 8 to 12
  PlayerWorld::Input().SetAxis("Vertical", 1.0f);
  w.SetButtonBeforeNextFrame("Run", true);

  std::vector<std::string> types;
  float lowestInside = 2.0f;
  int lastFrameInside = -1;
  int firstRunningAfter = -1;
  for (int frame = 0; frame < 150; ++frame) {
    w.Frame();
    const std::string& type = w.player->guiltType;
    if (types.empty() || types.back() != type)
      types.push_back(type);
    const float z = w.PlayerPosition().z;
    if (z > 8.0f && z < 12.0f) {
      lowestInside = std::min(lowestInside, w.player->guilt);
      lastFrameInside = frame;
    }
    if (lastFrameInside >= 0 && z > 13.0f && type == "running" && firstRunningAfter < 0)
      firstRunningAfter = frame;
  }
  EXPECT_EQ(types, (std::vector<std::string>{"running", "faculty", "running"}));
  EXPECT_NEAR(lowestInside, 1.0f - kDt, 1e-4f);
  // The last faculty record is at most a frame or two after the last frame inside (the capsule's
  // radius), and its second runs out before running counts again.
  ASSERT_GT(firstRunningAfter, 0);
  EXPECT_GE(firstRunningAfter - lastFrameInside, 45);
  EXPECT_LE(firstRunningAfter - lastFrameInside, 52);
}

TEST(PlayerGuilt, FacultyRoomCountsOnlyThePlayer) {
  PlayerWorld w;
  // A character standing in the room changes nothing.
  eng::GameObject& npc = w.engine.CreateObject("Principal");
  npc.SetTag("NPC");
  npc.transform().SetPosition({19.0f, 1.0f, 10.0f});
  npc.AddComponent<eng::RigidBody>().SetKinematic(true);
  npc.AddComponent<eng::CapsuleCollider>();
  w.Frames(10);
  EXPECT_FLOAT_EQ(w.player->guilt, 0.0f);
  EXPECT_EQ(w.player->guiltType, "");

  // The player inside: about one second, renewed every physics step.
  w.PlacePlayer({21.5f, 1.0f, 10.0f});
  w.Frames(30);
  EXPECT_NEAR(w.player->guilt, 1.0f - kDt, 1e-4f);
  EXPECT_EQ(w.player->guiltType, "faculty");

  // Outside again: it runs out one second after the last step inside.
  w.PlacePlayer({21.0f, 1.0f, 30.0f});
  w.Frames(45);
  EXPECT_GT(w.player->guilt, 0.0f);
  w.Frames(7);
  EXPECT_LE(w.player->guilt, 0.0f);
  EXPECT_EQ(w.player->guiltType, "faculty");
}

TEST(PlayerGuilt, LeavingTheOfficeWhileLockedIsEscaping) {
  PlayerWorld w;
  w.door->lockTime = 15.0f;
  w.PlacePlayer({0.0f, 1.0f, -50.0f});
  w.Frames(3);
  EXPECT_FLOAT_EQ(w.player->guilt, 0.0f);  // being inside is no rule break
  w.PlacePlayer({0.0f, 1.0f, -40.0f});
  w.Frame();
  EXPECT_NEAR(w.player->guilt, 15.0f - kDt, 1e-4f);
  EXPECT_EQ(w.player->guiltType, "escape");
}

struct EscapeCase {
  const char* name;
  float lockTime;
  float guilt;
  const char* type;
  float guiltAfter;
  const char* typeAfter;
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
  *os << c.name;
}

class OfficeExitTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(OfficeExitTest, LockTimeAgainstRemainingGuilt) {
  const EscapeCase& c = GetParam();
  PlayerWorld w;
  w.door->lockTime = c.lockTime;
  w.player->guilt = c.guilt;
  w.player->guiltType = c.type;
  Contact::Exit(*w.player, *w.officeTrigger);
  EXPECT_FLOAT_EQ(w.player->guilt, c.guiltAfter);
  EXPECT_EQ(w.player->guiltType, c.typeAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Player, OfficeExitTest,
    ::testing::Values(EscapeCase{"Locked", 15.0f, 0.0f, "", 15.0f, "escape"},
                      EscapeCase{"LockShorter", 0.5f, 1.0f, "faculty", 1.0f, "faculty"},
                      EscapeCase{"LockEqual", 1.0f, 1.0f, "faculty", 1.0f, "escape"},
                      // After the lock has run out the guilt never becomes positive.
                      EscapeCase{"RunOut", 0.0f, -0.01f, "running", 0.0f, "escape"},
                      EscapeCase{"RunOutLonger", -0.3f, -0.01f, "running", -0.01f, "running"}),
    [](const ::testing::TestParamInfo<EscapeCase>& p) { return p.param.name; });

}  // namespace
}  // namespace orbel::test
