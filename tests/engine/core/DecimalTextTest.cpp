/*
 * Pins down the conversion between decimal text and floating-point numbers. Parsing accepts the
 * whole text or nothing, with an empty optional for a refusal, and the float variant also refuses
 * what a float cannot hold. Writing gives a text that reads back to the same float. Neither
 * direction may follow the C locale's decimal separator.
 */
#include "engine/core/DecimalText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <optional>
#include <string>

namespace {

struct ParseCase {
  const char* text;
  // Empty for a text that has to be refused.
  std::optional<double> expected;
};

TEST(DecimalText, ReadsWholeNumbersOnly) {
  const ParseCase cases[] = {
      {"1.5", 1.5},
      {"-2", -2.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"2e3", 2000.0},
      {"-1.25E-2", -0.0125},
      {"0", 0.0},
      {"", std::nullopt},
      {"+1", std::nullopt},  // a sign is the caller's to allow
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1.5x", std::nullopt},
      {"1,5", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e400", std::nullopt},
      {"-", std::nullopt},
      {"0x10", std::nullopt},
      {"1e", std::nullopt},
  };
  for (const ParseCase& c : cases) {
    const std::optional<double> got = eng::ParseDecimal(c.text);
    // Once both sides agree on having a value, a filled `got` means that `expected` can be
    // dereferenced too.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << "'" << c.text << "'";
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.expected) << "'" << c.text << "'";
    }
  }
}

TEST(DecimalText, FloatsStayInTheirRange) {
  // The largest float is about 3.4028e38, so 3.4e38 fits, while 1e39 would become infinity.
  EXPECT_EQ(eng::ParseDecimalFloat("3.4e38"), 3.4e38f);
  EXPECT_FALSE(eng::ParseDecimalFloat("1e39").has_value());
  EXPECT_FALSE(eng::ParseDecimalFloat("-1e39").has_value());
}

TEST(DecimalText, ShortestTextReadsBackExactly) {
  const float values[] = {0.1f,
                          1.0f / 3.0f,
                          -2.5f,
                          100.0f,
                          1e-7f,
                          123456.789f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min()};
  for (float value : values) {
    const std::string text = eng::ShortestDecimal(value);
    const std::optional<double> back = eng::ParseDecimal(text);
    ASSERT_TRUE(back.has_value()) << text;
    // "0.1" parses to the double 0.1, which differs from 0.1f until it is narrowed, hence the cast
    // before comparing.
    EXPECT_EQ(static_cast<float>(*back), value) << text;
  }
  EXPECT_EQ(eng::ShortestDecimal(0.1f), "0.1");
  EXPECT_EQ(eng::ShortestDecimal(-2.5f), "-2.5");
}

TEST(DecimalText, TheCLocaleDoesNotMatter) {
  // A comma locale, if the machine has one; the reading must not change with it.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
    GTEST_SKIP() << "no de_DE locale on this machine";
  const std::optional<double> value = eng::ParseDecimal("1.5");
  const std::string text = eng::ShortestDecimal(0.25f);
  // The locale belongs to the whole process, so it is put back before the checks and later tests
  // do not inherit the comma.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(value, 1.5);
  EXPECT_EQ(text, "0.25");
}

}  // namespace
