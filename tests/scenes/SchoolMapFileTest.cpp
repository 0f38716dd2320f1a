/*
 * Pins how LoadMap and ParseMap answer names and bytes that make no good map, and one relative
 * name that does. Where the fault is known, OnlyError demands exactly one message and the test
 * compares its wording. The sweeping tests feed damaged copies of the good map to ExpectAnswered,
 * which takes either a map or faults but no exception. Special files, such as a FIFO or a locked
 * map, are made in a temporary folder.
 */
#include <sys/stat.h>  // mkfifo, chmod
#include <unistd.h>    // geteuid

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "scenes/MapFixture.h"
#include "scenes/SchoolMap.h"
#include "support/TempDir.h"

namespace orbel::map {
namespace {

using test::json;

// EXPECT, as gtest's fatal checks need a void function. With no errors it returns an empty string,
// so the caller's comparison fails instead of indexing an empty vector.
std::string OnlyError(const MapResult& result) {
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.errors.size(), 1u) << result.Message();
  return result.errors.empty() ? "" : result.errors[0];
}

TEST(MapFileTest, FilesThatAreNoMapsAreNamedWithTheirFault) {
  eng::test::TempDir dir("orbel-maps");
  ASSERT_FALSE(dir.path().empty());
  const std::string fifo = (dir.path() / "pipe.tmj").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Sparse: no 33 MiB are written.
  const std::filesystem::path big = dir.path() / "big.tmj";
  std::ofstream(big).put('{');
  // 32 << 20 is 33554432, so the file is one byte over the limit, the smallest size to be refused.
  std::filesystem::resize_file(big, (32u << 20) + 1);
  const std::string folder = (test::TestDataDir() / "maps").string();

  EXPECT_EQ(OnlyError(LoadMap("no-such-folder/school.tmj")),
            "no-such-folder/school.tmj: no such file");
  EXPECT_EQ(OnlyError(LoadMap(folder)), folder + ": is a folder, not a map file");
  // Opening a FIFO would wait for a writer: this must return at once.
  EXPECT_EQ(OnlyError(LoadMap(fifo)), fifo + ": is not a regular file");
  EXPECT_EQ(OnlyError(LoadMap(big.string())),
            big.string() + ": is 33554433 bytes, more than a map may be (32 MiB)");
}

TEST(MapFileTest, UnreadableFileIsReported) {
  // Permission bits do not bind root: mode 0 below would not keep the file from opening.
  if (geteuid() == 0)
    GTEST_SKIP() << "root reads any file";
  eng::test::TempDir dir("orbel-maps");
  const std::filesystem::path file = dir.path() / "locked.tmj";
  std::filesystem::copy_file(test::GoodMapPath(), file);
  ASSERT_EQ(chmod(file.c_str(), 0), 0);
  EXPECT_EQ(OnlyError(LoadMap(file.string())),
            file.string() + ": cannot be opened: Permission denied");
}

TEST(MapFileTest, BadJsonIsPlacedByLineAndColumn) {
  // The file's fault: a comma after the last member, line 9; the parser stops at the brace.
  const std::string file = (test::TestDataDir() / "maps" / "bad-json.tmj").string();
  EXPECT_EQ(OnlyError(LoadMap(file)),
            file +
                ":10:1: bad JSON: syntax error while parsing object key - unexpected '}'; "
                "expected string literal");

  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "m.tmj:1:1: bad JSON: syntax error while parsing value - unexpected end of input"},
      {"{\"width\": 30 \"height\": 20}",
       "m.tmj:1:21: bad JSON: syntax error while parsing object - unexpected string literal"},
      {"{\n  \"x\": tru\n}",
       "m.tmj:2:11: bad JSON: syntax error while parsing value - invalid literal"},
      // Too large for a double: nlohmann gives no place for this one.
      {"{\n \"width\": 30,\n  \"height\": 1e400\n}",
       "m.tmj:3:17: bad JSON: number overflow parsing '1e400'"},
      {"[1e400]", "m.tmj:1:6: bad JSON: number overflow parsing '1e400'"},
      {"{\"a\": \"\xff\"}",
       "m.tmj:1:8: bad JSON: syntax error while parsing value - invalid string"},
  };
  for (const auto& c : cases) {
    const std::string error = OnlyError(ParseMap(c.text, "m.tmj"));
    // Only the start is compared, as nlohmann goes on to say what it last read or expected. The
    // column is where reading stopped: in the second case "height" fills columns 14 to 21, and 21
    // is its closing quote; after tru it is the newline, column 11.
    EXPECT_TRUE(error.starts_with(c.error)) << error;
  }
}

TEST(MapFileTest, TheGoodMapLoadsFromARelativeName) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(test::TestDataDir());
  const MapResult result = LoadMap("maps/good.tmj");
  // The working directory belongs to the whole process, so it is restored before the ASSERT, which
  // would return early and leave later tests in the wrong folder.
  std::filesystem::current_path(before);
  ASSERT_TRUE(result.ok()) << result.Message();
  EXPECT_EQ(result.map->file, "maps/good.tmj");
}

// Whatever the bytes, the loader answers with a map or with faults: it never throws, crashes
// or falls back on its last-resort catch.
void ExpectAnswered(std::string_view text, const std::string& what) {
  MapResult result;
  ASSERT_NO_THROW(result = ParseMap(text, "m.tmj")) << what;
  // Two bools that must differ: a result is either ok or has at least one error, not both and not
  // neither.
  EXPECT_NE(result.ok(), !result.errors.empty()) << what;
  EXPECT_EQ(result.Message().find("unreadable map"), std::string::npos) << what << "\n"
                                                                        << result.Message();
}

TEST(MapFileTest, EveryPrefixOfAMapIsAnswered) {
  const std::string text = test::ReadText(test::GoodMapPath());
  for (std::size_t length = 0; length < text.size(); length += 3) {
    ExpectAnswered(std::string_view(text).substr(0, length), std::to_string(length) + " bytes");
    // A prefix short of one or two bytes may lack only closing white space and still be a whole
    // map, so it need only be answered.
    if (length < text.size() - 2) {
      EXPECT_FALSE(ParseMap(text.substr(0, length), "m.tmj").ok());
    }
  }
}

// Puts each stranger in node's place, dumps the whole tree from root, and restores node before
// going down into its children, so each dump has one value swapped. node must be root or lie
// inside it. where grows into a path for the failure text, such as /layers/0/name = null.
void SwapEveryValue(json& node, json& root, const std::string& where) {
  static const json kStrangers[] = {
      nullptr,        "x",         json::array(),
      json::object(), -1,          1e300,
      true,           2147483648u, json::array({json::object({{"name", 1}})})};
  for (const json& stranger : kStrangers) {
    json kept = std::exchange(node, stranger);
    ExpectAnswered(root.dump(), where + " = " + stranger.dump());
    node = std::move(kept);
  }
  if (node.is_object()) {
    for (auto& [key, value] : node.items())
      SwapEveryValue(value, root, where + "/" + key);
  } else if (node.is_array() && !(node.size() > 1 && node[0].is_number())) {
    // The tile data's hundreds of zeros are all alike: it is swapped whole above.
    for (std::size_t i = 0; i < node.size(); ++i)
      SwapEveryValue(node[i], root, where + "/" + std::to_string(i));
  }
}

TEST(MapFileTest, AnyValueOfAnyKindIsAnswered) {
  json map = test::GoodMap();
  SwapEveryValue(map, map, "");
}

TEST(MapFileTest, DeepNestingIsAnswered) {
  // Spliced as text: nlohmann's own dump would recurse as deep.
  const std::size_t depth = 200000;
  const std::string arrays = std::string(depth, '[') + std::string(depth, ']');
  EXPECT_EQ(OnlyError(ParseMap(arrays, "m.tmj")),
            "m.tmj: not a Tiled map: the JSON is an array, expected an object");
  ExpectAnswered(std::string(depth, '['), "unclosed arrays");

  std::string map = test::ReadText(test::GoodMapPath());
  const std::size_t height = map.find("\"value\": 2.5");
  ASSERT_NE(height, std::string::npos);
  // The 12 characters are "value": 2.5 with its quotes. Only this value changes, hence a single
  // error; the ASSERT above keeps npos from making replace throw.
  map.replace(height, 12, "\"value\": " + arrays);
  EXPECT_EQ(
      OnlyError(ParseMap(map, "m.tmj")),
      "m.tmj: object 9 \"\" (Notebook): property \"height\" holds an array, expected a float");
}

}  // namespace
}  // namespace orbel::map
