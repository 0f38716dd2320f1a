#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "TeacherWorld.h"
#include "characters/AILocationSelectorScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace orbel::test {
namespace {

// A marker and a table of locations laid out along x: location i stands at x = i.
class SelectorWorld {
 public:
  ScratchDir dir;
  eng::Engine engine{ScratchConfig(dir)};
  eng::GameObject& marker = engine.CreateObject("WanderTarget");
  AILocationSelectorScript& selector = marker.AddComponent<AILocationSelectorScript>();

  void Fill(int count) {
    selector.newLocation.clear();
    for (int i = 0; i < count; ++i) {
      eng::GameObject& o = engine.CreateObject("Location" + std::to_string(i));
      o.transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
      selector.newLocation.emplace_back(&o.transform());
    }
  }

  /// Index picked by one call, read back from where the marker went.
  int Pick(bool hallway) {
    if (hallway) {
      selector.GetNewTargetHallway();
    } else {
      selector.GetNewTarget();
    }
    const float x = marker.transform().position().x;
    EXPECT_EQ(static_cast<float>(selector.idForTest()), x) << "marker not at the picked location";
    return selector.idForTest();
  }

  /// How often each index comes up in `draws` picks.
  std::map<int, int> Histogram(bool hallway, int draws) {
    std::map<int, int> counts;
    for (int i = 0; i < draws; ++i)
      ++counts[Pick(hallway)];
    return counts;
  }
};

TEST(AILocationSelectorScriptTest, StartsWithTwentyNineEmptySlots) {
  SelectorWorld w;
  EXPECT_EQ(w.selector.newLocation.size(), 29u);
}

// The halves rule: the end entries of the range come up half as often as those between them.
// With 29 entries: 1/56 for entries 0 and 28, 1/28 for each other; the hallway variant picks
// only 0 to 14, with 0 and 14 at 1/28 and the others at 1/14.
TEST(AILocationSelectorScriptTest, EndEntriesComeUpHalfAsOften) {
  struct Case {
    bool hallway;
    int last;  // highest index the variant may pick from 29 entries
  };
  for (const Case c : {Case{false, 28}, Case{true, 14}}) {
    SCOPED_TRACE(c.hallway ? "hallway" : "any");
    SelectorWorld w;
    w.Fill(29);
    const int draws = 112000;
    const std::map<int, int> counts = w.Histogram(c.hallway, draws);
    const double inner = static_cast<double>(draws) / c.last;  // expected count of an inner index
    for (int i = 0; i <= c.last; ++i) {
      const double expected = (i == 0 || i == c.last) ? inner / 2 : inner;
      const auto found = counts.find(i);
      const int got = found == counts.end() ? 0 : found->second;
      // About six standard deviations of a binomial count: wide enough never to flake, narrow
      // enough that a plain uniform index (ends as often as the rest) fails at the ends.
      EXPECT_NEAR(got, expected, 6.0 * std::sqrt(expected)) << "index " << i;
    }
    EXPECT_TRUE(counts.lower_bound(c.last + 1) == counts.end())
        << "picked beyond " << c.last << ": " << counts.rbegin()->first;
  }
}

TEST(AILocationSelectorScriptTest, SmallTables) {
  struct Case {
    int entries;
    bool hallway;
    std::vector<double> shares;  // expected share of each index
  };
  const std::vector<Case> cases = {
      {1, false, {1.0}},
      {1, true, {1.0}},
      {2, false, {0.5, 0.5}},
      {2, true, {0.5, 0.5}},  // 2 / 2 = 1: both entries are hallways
      {3, true, {0.5, 0.5}},  // 3 / 2 = 1: entry 2 is not
      {4, true, {0.25, 0.5, 0.25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.entries << " entries, hallway " << c.hallway);
    SelectorWorld w;
    w.Fill(c.entries);
    const int draws = 20000;
    const std::map<int, int> counts = w.Histogram(c.hallway, draws);
    ASSERT_EQ(counts.size(), c.shares.size());
    for (std::size_t i = 0; i < c.shares.size(); ++i) {
      const double expected = c.shares[i] * draws;
      EXPECT_NEAR(counts.at(static_cast<int>(i)), expected, 6.0 * std::sqrt(expected) + 1.0)
          << "index " << i;
    }
  }
}

TEST(AILocationSelectorScriptTest, MovesToTheLocationsWorldPosition) {
  SelectorWorld w;
  eng::GameObject& room = w.engine.CreateObject("Room");
  room.transform().SetPosition({100.0f, 0.0f, -50.0f});
  eng::GameObject& spot = w.engine.CreateObject("Spot");
  spot.transform().SetParent(&room.transform(), false);
  spot.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  w.selector.newLocation = {&spot.transform()};

  w.selector.GetNewTarget();
  EXPECT_EQ(w.marker.transform().position(), glm::vec3(101.0f, 2.0f, -47.0f));
  w.marker.transform().SetPosition({0.0f, 0.0f, 0.0f});
  w.selector.GetNewTargetHallway();
  EXPECT_EQ(w.marker.transform().position(), glm::vec3(101.0f, 2.0f, -47.0f));
}

// A table the scene left empty, or a slot it left unset, leaves the marker where it is
// instead of reading past the table or through a null reference.
TEST(AILocationSelectorScriptTest, EmptyTableOrUnsetSlotKeepsTheMarker) {
  SelectorWorld w;
  const glm::vec3 start{5.0f, 0.0f, 5.0f};
  w.marker.transform().SetPosition(start);

  w.selector.newLocation.clear();
  w.selector.GetNewTarget();
  w.selector.GetNewTargetHallway();
  EXPECT_EQ(w.marker.transform().position(), start);

  w.selector.newLocation.assign(1, nullptr);
  w.selector.GetNewTarget();
  EXPECT_EQ(w.marker.transform().position(), start);

  // A location destroyed since the scene was built reads as unset.
  w.Fill(1);
  w.engine.Destroy(w.selector.newLocation[0]->gameObject());
  w.engine.RunFrame(TeacherWorld::kDt);
  w.selector.GetNewTarget();
  EXPECT_EQ(w.marker.transform().position(), start);
}

}  // namespace
}  // namespace orbel::test
