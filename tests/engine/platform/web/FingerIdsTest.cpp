#include <gtest/gtest.h>

#include "engine/platform/web/FingerIds.h"

namespace eng {
namespace {

TEST(FingerIds, EachFingerGetsTheLowestFreeIdWhileItIsDown) {
  FingerIds ids;
  // Browsers number fingers as they like (Safari's run into the millions).
  EXPECT_EQ(ids.Add(7001), 0);
  EXPECT_EQ(ids.Add(7002), 1);
  EXPECT_EQ(ids.Add(7001), 0) << "a finger already down keeps its id";
  EXPECT_EQ(ids.Find(7002), 1);

  // The first finger lifts: a new finger takes its id, the second keeps its own.
  EXPECT_EQ(ids.Remove(7001), 0);
  EXPECT_EQ(ids.Find(7001), -1);
  EXPECT_EQ(ids.Add(-3), 0);
  EXPECT_EQ(ids.Find(7002), 1);
  EXPECT_EQ(ids.Add(12), 2);

  // Fingers the page never saw go down are nobody's.
  EXPECT_EQ(ids.Find(99), -1);
  EXPECT_EQ(ids.Remove(99), -1);

  ids.Clear();
  EXPECT_TRUE(ids.empty());
  EXPECT_EQ(ids.Find(7002), -1);
  EXPECT_EQ(ids.Add(7002), 0);
}

}  // namespace
}  // namespace eng
