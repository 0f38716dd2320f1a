/*
 * Checks how the query part of a page address turns into launch options: a seed, a scene name and
 * a log level. Parse gives back either a whole query or nothing with the faults in its error text,
 * so a bad value never yields a half-filled result. Names it does not know are collected, not
 * refused.
 */
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/LaunchQuery.h"

namespace orbel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(LaunchQuery, ReadsWhatTheAddressAsksFor) {
  std::string error;
  const auto query = LaunchQuery::Parse("?seed=42&scene=School&log=warning", &error);
  ASSERT_TRUE(query) << error;
  EXPECT_EQ(query->seed, 42u);
  EXPECT_EQ(query->scene, "School");
  EXPECT_EQ(query->logLevel, eng::log::Level::kWarning);
  EXPECT_TRUE(query->ignored.empty());

  // Nothing asked: the launch warning, a clock seed, the usual log.
  for (const char* empty : {"", "?", "?&", "&&"}) {
    const auto none = LaunchQuery::Parse(empty, &error);
    ASSERT_TRUE(none) << "'" << empty << "': " << error;
    // A seed of 0 means that none was asked for.
    EXPECT_EQ(none->seed, 0u);
    EXPECT_EQ(none->scene, "");
    EXPECT_EQ(none->logLevel, eng::log::Level::kInfo);
  }

  // Escapes are decoded, the largest seed fits, other sites' names are left alone.
  const auto decoded =
      LaunchQuery::Parse("scene=Main%4Denu&seed=4294967295&utm_source=x&fbclid=1&log=off", &error);
  ASSERT_TRUE(decoded) << error;
  // %4D is the letter M, so "Main%4Denu" becomes "MainMenu".
  EXPECT_EQ(decoded->scene, "MainMenu");
  // This is 2^32 - 1, the top of an unsigned 32-bit number; one more is refused in the next test.
  EXPECT_EQ(decoded->seed, 4294967295u);
  EXPECT_EQ(decoded->logLevel, eng::log::Level::kOff);
  // Unknown names are kept without their values, in the order of the address.
  EXPECT_THAT(decoded->ignored, ElementsAre("utm_source", "fbclid"));
  const auto spaced = LaunchQuery::Parse("?scene=Two+Words", &error);
  ASSERT_TRUE(spaced) << error;
  // A plus sign decodes to a space, which is why the refused seed "+7" has to be written %2B7.
  EXPECT_EQ(spaced->scene, "Two Words");
}

TEST(LaunchQuery, RefusesAValueThatIsNotWhatItsNameAsks) {
  // The second column is only a part of the expected error, so the wording around it may change.
  const struct {
    const char* search;
    const char* says;
  } cases[] = {
      {"?seed=abc", "seed 'abc': expected a whole number from 0 to 4294967295"},
      {"?seed=-1", "seed '-1'"},
      {"?seed=1.5", "seed '1.5'"},
      {"?seed=%2B7", "seed '+7'"},
      {"?seed=4294967296", "seed '4294967296'"},
      {"?seed=99999999999999999999999", "seed '99999999999999999999999'"},
      {"?seed=", "seed '': expected a whole number"},
      {"?seed", "seed ''"},
      {"?scene=", "an empty scene name"},
      {"?log=loud", "log level 'loud': expected info, warning, error or off"},
      {"?log=INFO", "log level 'INFO'"},
      {"?scene=School&scene=Launch", "gives 'scene' twice"},
      {"?scene=Sch%6", "broken %-escape in 'scene=Sch%6'"},
      {"?scene=%zzool", "broken %-escape"},
      {"?sc%ene=School", "broken %-escape"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(LaunchQuery::Parse(c.search, &error)) << c.search;
    EXPECT_THAT(error, HasSubstr(c.says)) << c.search;
  }
}

TEST(LaunchQuery, EveryFaultIsToldAndShownSafely) {
  std::string error;
  EXPECT_FALSE(LaunchQuery::Parse("?seed=x&log=y", &error));
  // Parsing goes on after the first bad value, so one attempt reports both.
  EXPECT_THAT(error, HasSubstr("seed 'x'"));
  EXPECT_THAT(error, HasSubstr("log level 'y'"));
  EXPECT_THAT(error, HasSubstr("\n")) << "one fault a line";

  // A value is shown cut short and without control characters, whatever the address holds.
  EXPECT_FALSE(LaunchQuery::Parse("?log=" + std::string(500, 'a') + "%0Aforged", &error));
  // The value has over 500 characters, so a message below 200 must have cut it.
  EXPECT_LT(error.size(), 200u);
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_FALSE(LaunchQuery::Parse("?log=a%0Ab", &error));
  // %0A decodes to a line feed, which is shown as a question mark; a raw one would look like the
  // start of another fault.
  EXPECT_THAT(error, HasSubstr("'a?b'"));
}

}  // namespace
}  // namespace orbel
