#include <string>

#include <gtest/gtest.h>

#include "PrincipalWorld.h"
#include "characters/DetentionTextScript.h"

namespace orbel::test {
namespace {

// The seconds left are rounded up, so the count never shows 0; no lock, no text.
TEST(DetentionTextScriptTest, ShowsTheSecondsLeftRoundedUp) {
  struct Case {
    float lockTime;
    const char* shown;
  };
  const Case cases[] = {
      {15.0f, "You have detention! \n15 seconds remain!"},
      {14.2f, "You have detention! \n15 seconds remain!"},
      {14.0f, "You have detention! \n14 seconds remain!"},
      {99.0f, "You have detention! \n99 seconds remain!"},
      {0.01f, "You have detention! \n1 seconds remain!"},
      {0.0f, ""},
      {-0.004f, ""},
  };
  PrincipalWorld w;
  w.door->SetEnabled(false);  // holds the lock time where the test puts it
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "lockTime " << c.lockTime);
    w.door->lockTime = c.lockTime;
    w.Frame();
    EXPECT_EQ(w.detentionText->text, c.shown);
  }
}

}  // namespace
}  // namespace orbel::test
