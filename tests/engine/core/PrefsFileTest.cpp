// The preferences file as a player's disk may hold it: broken, out of range, or not a file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Storage.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using ::testing::HasSubstr;

class PrefsFileTest : public ::testing::Test {
 protected:
  PrefsFileTest() : data(dir.path() / "data"), file(data / Prefs::kFileName) {
    // An output stream does not make folders, so the data folder has to exist before WriteFile is
    // used.
    fs::create_directories(data);
  }

  // Binary mode gives the exact bytes. A missing file reads as an empty string.
  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Replaces any earlier contents, and closes the stream at the end of the statement, so the text
  // is on disk when an engine reads it.
  void WriteFile(const std::string& text) const { std::ofstream(file, std::ios::binary) << text; }
  EngineConfig Config() const {
    EngineConfig config;
    config.dataDir = data.string();
    config.seed = 1;
    return config;
  }

  // Stays ahead of `data` and `file`: members are initialised in this order, and both paths are
  // built from it.
  test::TempDir dir{"orbel-prefs"};
  fs::path data;
  fs::path file;
};

struct BadFileCase {
  const char* name;
  std::string text;
  std::string fault;  // what the warning says is wrong
};

TEST_F(PrefsFileTest, AFileThatCannotBeUsedIsSetAsideAndTheEngineStartsWithDefaults) {
  // One case each for a number that cannot be held, text that cannot be parsed, and valid JSON of
  // the wrong kind. In the second, columns count from 1: the key and its quotes end at 19, the 2
  // is at 22, and the second comma is at 24.
  const std::vector<BadFileCase> cases = {
      {"a number too large for a double", R"({"MouseSensitivity": 1e400})",
       "are corrupt: number overflow parsing '1e400'"},
      {"a syntax error", "{\"MouseSensitivity\": 2,,}", "are corrupt at line 1, column 24"},
      {"not an object", "[2.5]", "are corrupt: expected a JSON object of keys, found array"},
  };
  const fs::path aside = data / "prefs.json.bad";
  // All cases share one aside path, so a newer bad file replaces the one kept before it.
  for (const BadFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(c.text);
    {
      // Capturing starts before the engine is made, because its constructor reads the preferences.
      LogCapture log;
      std::unique_ptr<Engine> engine;
      ASSERT_NO_THROW(engine = std::make_unique<Engine>(Config()));
      EXPECT_THAT(log.text(),
                  HasSubstr("[warning] Preferences '" + file.string() + "' " + c.fault));
      EXPECT_THAT(log.text(),
                  HasSubstr("using defaults, the file is kept as '" + aside.string() + "'"));
      EXPECT_FALSE(engine->prefs().HasKey("MouseSensitivity"));
      EXPECT_FALSE(fs::exists(file));
      EXPECT_EQ(ReadFile(aside), c.text);

      engine->prefs().SetFloat("MouseSensitivity", 0.5f);
    }
    // Shutting down saved a new file beside the bad one, which is still there to look at.
    EXPECT_EQ(ReadFile(aside), c.text);
    // New objects on the same folder, so the value has to come from the disk.
    Storage storage(data.string());
    Prefs prefs(storage);
    EXPECT_FLOAT_EQ(prefs.GetFloat("MouseSensitivity"), 0.5f);
    // Frees the name for the symlink below, as create_symlink throws if something is already
    // there.
    fs::remove(file);
  }

  // Something Storage will not read is moved aside as it is, and the next save makes a file.
  fs::create_symlink("/dev/zero", file);
  {
    LogCapture log;
    Engine engine(Config());
    EXPECT_THAT(log.text(), HasSubstr("[warning] Preferences '" + file.string() +
                                      "' cannot be read (cannot read '" + file.string() +
                                      "': it is a device, not a regular file)"));
    // The link itself was moved, neither followed nor copied. It also took the place of the last
    // bad file.
    EXPECT_TRUE(fs::is_symlink(aside));
    engine.prefs().SetInt("count", 1);
  }
  // symlink_status does not follow links, so this shows that the save made a real file under the
  // old name.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
}

TEST_F(PrefsFileTest, ValuesBeyondWhatAKeyCanHoldReadAsAbsentWithAWarning) {
  // Valid JSON, but nested 200000 levels deep, which could exhaust the stack of code that recurses
  // once per level.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  WriteFile(R"({
    "MouseSensitivity": 1e300, "MostNegative": -1e39, "Largest": 3.4028234e38, "Tiny": 1e-30,
    "Huge": 18446744073709551615, "Wide": 3000000000, "Lowest": -2147483648, "Ok": 2.5,
    "Deep": )" +
            deep + "}");
  LogCapture log;
  Storage storage(data.string());
  Prefs prefs(storage);

  // 1e300 would be infinity as a float, and the view turned by it NaN.
  EXPECT_FLOAT_EQ(prefs.GetFloat("MouseSensitivity", 1.0f), 1.0f);
  // "Wide" is 3000000000, above the int limit of 2147483647. Each bad key is dropped on its own,
  // and the good ones beside it stay readable.
  for (const char* absent : {"MouseSensitivity", "MostNegative", "Huge", "Wide", "Deep"}) {
    SCOPED_TRACE(absent);
    EXPECT_FALSE(prefs.HasKey(absent));
    EXPECT_THAT(log.text(), HasSubstr("[warning] Preferences '" + file.string() + "': key '" +
                                      absent + "' holds "));
  }
  EXPECT_THAT(log.text(), HasSubstr("'MouseSensitivity' holds 1e+300, out of range for a float"));
  EXPECT_THAT(log.text(), HasSubstr("'Huge' holds 18446744073709551615, out of range for an int"));
  // The stored number is 2^64 - 1, which would turn into -1 if it were cut down to an int.
  EXPECT_EQ(prefs.GetInt("Huge", 7), 7) << "an unsigned value must not wrap into range";
  EXPECT_FLOAT_EQ(prefs.GetFloat("Largest"), std::numeric_limits<float>::max());
  EXPECT_FLOAT_EQ(prefs.GetFloat("Tiny"), 1e-30f);
  // The limits themselves are accepted: this is the lowest int, and "Largest" above rounds to the
  // largest float.
  EXPECT_EQ(prefs.GetInt("Lowest"), INT_MIN);
  EXPECT_FLOAT_EQ(prefs.GetFloat("Ok"), 2.5f);
  EXPECT_TRUE(fs::exists(file)) << "the file itself is fine and stays";
  EXPECT_FALSE(fs::exists(data / "prefs.json.bad"));
}

}  // namespace
}  // namespace eng
