// The captions file: a good one read whole, and each fault reported with the file's name while
// the good entries around it are still used.
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "screens/CaptionTable.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace orbel::test {
namespace {

using ::testing::HasSubstr;

// Feeds caption JSON to the table, as a string and as a file on disk, and checks both what can be
// looked up and what is reported as a fault. The parameterised cases each put one mistake into a
// file and list the entries that must survive it. The later tests add what loading brings: the log
// lines and the files that cannot be read at all. The good file below serves both ways and holds
// one speech, one plain sound and one sound already in brackets.
constexpr const char* kGood = R"({
  "quiz/orbel_problem_1": {"speaker": "Orbel", "text": "Problem one"},
  "doors/door_close": {"sound": "door slams"},
  "game/buzz": {"sound": "[buzzer]"}
})";

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(CaptionTableTest, AGoodFileGivesEveryLineAndSound) {
  const CaptionTable table = CaptionTable::Parse(kGood, "captions.json");
  EXPECT_THAT(table.faults(), ::testing::IsEmpty());
  ASSERT_EQ(table.size(), 3u);

  const Caption* line = table.Find("quiz/orbel_problem_1");
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->isSpeech());
  EXPECT_EQ(line->speaker, "Orbel");
  EXPECT_EQ(line->text, "Problem one");

  const Caption* slam = table.Find("doors/door_close");
  ASSERT_NE(slam, nullptr);
  EXPECT_FALSE(slam->isSpeech());
  EXPECT_EQ(slam->text, "door slams");
  EXPECT_EQ(table.Find("game/buzz")->text, "buzzer") << "a file's own brackets are not doubled";

  // A lookup needs the whole name: the last part alone does not find doors/door_close.
  EXPECT_EQ(table.Find("door_close"), nullptr);
  EXPECT_EQ(table.Find("music/school"), nullptr);
}

struct FaultCase {
  const char* name;
  std::string json;
  std::string expectedFault;  // part of the one fault reported
  // The names that must still be found. The list is complete, as its length is compared with the
  // table's size, so an empty list means the whole file was refused.
  std::vector<std::string> kept;

  // GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
  // the struct.
  friend void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }
};

class CaptionFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CaptionFaultTest, IsReportedWithTheFileAndTheRestIsUsed) {
  const FaultCase& c = GetParam();
  const CaptionTable table = CaptionTable::Parse(c.json, "data/captions.json");
  // Stops the test here unless there is exactly one fault, since the lines below read the first
  // element.
  ASSERT_EQ(table.faults().size(), 1u) << ::testing::PrintToString(table.faults());
  EXPECT_THAT(table.faults()[0], ::testing::StartsWith("data/captions.json: "));
  EXPECT_THAT(table.faults()[0], HasSubstr(c.expectedFault));
  EXPECT_EQ(table.size(), c.kept.size());
  for (const std::string& name : c.kept)
    EXPECT_NE(table.Find(name), nullptr) << name;
}

/// A file of one good sound beside `entry` under `key`.
std::string With(const std::string& key, const std::string& entry) {
  // The key and the entry go in unescaped, so an entry that is a JSON string brings its own
  // quotes. With("quiz/x", "{}") gives {"doors/door_open": {"sound": "door opens"}, "quiz/x": {}}.
  return R"({"doors/door_open": {"sound": "door opens"}, ")" + key + "\": " + entry + "}";
}

// A mistake in the file as a whole, broken JSON or an array at the top, leaves no captions. A
// mistake in one entry costs that entry alone, except for the unknown key, where the entry is
// kept. A key given twice leaves one caption under that name; which of the two texts wins is not
// checked. The names at the front become test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionFaultTest,
    ::testing::Values(
        FaultCase{"NotJson", R"({"a/b": {"sound": "x"},})", "expected JSON", {}},
        FaultCase{"NotAnObject",
                  R"([{"sound": "x"}])",
                  "expected an object of captions keyed by sound name, found array",
                  {}},
        FaultCase{
            "EntryNotAnObject",
            With("doors/x", R"("door slams")"),
            R"("doors/x": expected an object with "speaker" and "text", or with "sound", found string)",
            {"doors/door_open"}},
        FaultCase{"SpeakerWithoutText",
                  With("quiz/x", R"({"speaker": "Orbel"})"),
                  R"("quiz/x": expected "text" beside "speaker")",
                  {"doors/door_open"}},
        FaultCase{"TextWithoutSpeaker",
                  With("quiz/x", R"({"text": "Problem one"})"),
                  R"("quiz/x": expected "speaker" beside "text")",
                  {"doors/door_open"}},
        FaultCase{"SpeechAndSound",
                  With("quiz/x", R"({"speaker": "Orbel", "text": "Hi", "sound": "hum"})"),
                  R"(expected either "speaker" and "text" or "sound", not both)",
                  {"doors/door_open"}},
        FaultCase{"Neither", With("quiz/x", "{}"), "found neither", {"doors/door_open"}},
        FaultCase{"NotAString",
                  With("quiz/x", R"({"sound": 12})"),
                  R"("quiz/x": expected "sound" to be a non-empty string, found number 12)",
                  {"doors/door_open"}},
        FaultCase{"EmptyText",
                  With("quiz/x", R"({"speaker": "Orbel", "text": ""})"),
                  R"(expected "text" to be a non-empty string)",
                  {"doors/door_open"}},
        FaultCase{"UnknownKeyIsLeftOutButTheEntryUsed",
                  With("quiz/x", R"({"sound": "hum", "colour": "red"})"),
                  R"("quiz/x": unknown key "colour")",
                  {"doors/door_open", "quiz/x"}},
        FaultCase{"FileNameForAKey",
                  With("sounds/doors/x.ogg", R"({"sound": "hum"})"),
                  "expected a sound's name, its path under sounds/ without the extension",
                  {"doors/door_open"}},
        FaultCase{"KeyWithAnExtension",
                  With("doors/x.ogg", R"({"sound": "hum"})"),
                  R"("doors/x.ogg": expected a sound's name)",
                  {"doors/door_open"}},
        FaultCase{"KeyGivenTwice",
                  With("doors/door_open", R"({"sound": "door creaks"})"),
                  R"("doors/door_open": given more than once)",
                  {"doors/door_open"}}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

TEST(CaptionTableTest, ManyFaultsAreEachReportedInOnePass) {
  // Three entries are wrong in different ways: a number for a sound, a speaker without text and an
  // array for an entry. The good a/three stands between them to show that reading goes on after a
  // fault.
  const CaptionTable table = CaptionTable::Parse(R"({
    "a/one": {"sound": 1},
    "a/two": {"speaker": "Orbel"},
    "a/three": {"sound": "fine"},
    "a/four": []
  })",
                                                 "captions.json");
  EXPECT_EQ(table.faults().size(), 3u);
  EXPECT_EQ(table.size(), 1u);
  EXPECT_EQ(table.Find("a/four"), nullptr);
}

TEST(CaptionTableTest, LoadReadsTheFileAndLogsEachFaultWithItsName) {
  eng::test::TempDir dir;
  const auto good = dir.Write("captions.json", Bytes(kGood));
  const CaptionTable table = CaptionTable::Load(good);
  EXPECT_EQ(table.size(), 3u);
  EXPECT_THAT(table.faults(), ::testing::IsEmpty());

  // Starts after the good file has been loaded, so just the faulty file's messages are counted.
  eng::test::LogCapture log;
  const auto faulty = dir.Write("faulty.json", Bytes(With("quiz/x", "3")));
  EXPECT_EQ(CaptionTable::Load(faulty).size(), 1u);
  EXPECT_EQ(log.Count(faulty.string() + ": \"quiz/x\": expected an object"), 1) << log.text();
}

TEST(CaptionTableTest, AFileThatCannotBeReadOrIsTooBigGivesNoCaptionsAndOneFault) {
  eng::test::TempDir dir;
  // The sound text alone is as long as the limit, so the JSON around it takes the file over. The
  // content is otherwise well formed, which leaves the size as the one reason to refuse it.
  const std::string big =
      "{\"a/b\": {\"sound\": \"" + std::string(CaptionTable::kMaxFileBytes, 'x') + "\"}}";
  const auto tooBig = dir.Write("big.json", Bytes(big));
  const auto missing = dir.path() / "missing.json";
  eng::test::LogCapture log;
  struct Case {
    std::filesystem::path path;
    std::string fault;
  };
  for (const Case& c : {Case{tooBig, "is more than a captions file may be"},
                        Case{missing, "cannot be read (no such file)"},
                        Case{dir.path(), "cannot be read (not a regular file)"}}) {
    const CaptionTable table = CaptionTable::Load(c.path);
    EXPECT_EQ(table.size(), 0u) << c.path;
    ASSERT_EQ(table.faults().size(), 1u) << c.path;
    EXPECT_THAT(table.faults()[0], ::testing::StartsWith(c.path.string() + ": "));
    EXPECT_THAT(table.faults()[0], HasSubstr(c.fault));
  }
  // One capture spans the three loads, so this is one message for each file.
  EXPECT_EQ(log.Count("Captions: "), 3);
}

}  // namespace
}  // namespace orbel::test
