/*
 * Checks the services an engine offers to game code: opening web addresses, files in the data
 * folder, preferences and random numbers. Tests that touch the disk get a fresh root folder from a
 * shared fixture, and Config points an engine at a data folder inside it. Prefs keeps its file
 * through Storage, so the tests prepare that file with one and read it with the other, or end a
 * scope to make a save happen. Log lines are part of the contract too, and are captured around the
 * calls that should write them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Storage.h"
#include "support/LogCapture.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

using test::LogCapture;

/// A fresh folder per test; `dataDir` inside it does not exist until something is written.
class TempDirTest : public ::testing::Test {
 protected:
  TempDirTest() {
    // mkdtemp overwrites the six X's in place, so it needs a writable string. The result is a new
    // folder with a unique name.
    std::string pattern = (fs::temp_directory_path() / "orbel-services-XXXXXX").string();
    root = mkdtemp(pattern.data());
    dataDir = (root / "data").string();
  }
  // Removes the data folder along with the root, including whatever a test left in it.
  ~TempDirTest() override { fs::remove_all(root); }

  // Goes straight to the disk, so that a check on what Storage wrote does not depend on Storage's
  // own reading.
  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  EngineConfig Config() const {
    EngineConfig config;
    config.dataDir = dataDir;
    config.seed = 1;
    return config;
  }

  fs::path root;
  std::string dataDir;
};

// ---------------------------------------------------------------------------------------------
// Application

using ApplicationTest = TempDirTest;

TEST_F(ApplicationTest, OpensOnlyHttpAndHttpsAndNamesTheRefusedScheme) {
  struct Case {
    std::string url;
    bool opened;
    std::string inWarning;  // part of the refusal line
  };
  // The scheme is compared without regard to case and as a whole, so "httpx" does not pass for
  // starting with "http". "http:example.com" has a good scheme but lacks the two slashes. The last
  // case has a good address up to its line break, and the control character alone gets it refused.
  const std::vector<Case> cases = {
      {"http://example.com/page", true, ""},
      {"HTTPS://example.com/app?id=1", true, ""},
      {"Http://example.com", true, ""},
      {"ftp://example.com/file", false, "'ftp'"},
      {"javascript:alert(1)", false, "'javascript'"},
      {"file:///etc/passwd", false, "'file'"},
      {"httpx://example.com", false, "'httpx'"},
      {"", false, "empty"},
      {"example.com", false, "no scheme"},
      {"http:example.com", false, "not a http:// address"},
      {"https://example.com/\nrm -rf", false, "control character"},
  };
  Application app(Config());
  std::vector<std::string> opened;
  // Records the address instead of acting on it, so the test sees exactly what an opener would be
  // given.
  app.SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
  for (const Case& c : cases) {
    SCOPED_TRACE("url: " + c.url);
    opened.clear();
    LogCapture log;
    EXPECT_EQ(app.OpenURL(c.url), c.opened);
    if (c.opened) {
      // The address is passed on as written, with the case of its scheme unchanged.
      EXPECT_EQ(opened, std::vector<std::string>{c.url});
      EXPECT_EQ(app.lastOpenedUrl(), c.url);
      EXPECT_THAT(log.text(), Not(HasSubstr("[warning]")));
    } else {
      EXPECT_TRUE(opened.empty());
      EXPECT_NE(app.lastOpenedUrl(), c.url);
      EXPECT_THAT(log.text(), HasSubstr("[warning] Open URL refused"));
      EXPECT_THAT(log.text(), HasSubstr(c.inWarning));
    }
  }
}

TEST_F(ApplicationTest, HeadlessOpenerLogsTheAddressAndQuitSetsTheFlag) {
  Engine engine(Config());
  Application& app = engine.application();
  {
    LogCapture log;
    EXPECT_TRUE(app.OpenURL("https://example.com/promo"));
    EXPECT_THAT(log.text(), HasSubstr("Open URL: https://example.com/promo"));
  }
  // An empty opener puts the headless one back.
  app.SetUrlOpener([](const std::string&) {});
  // The opener set just before does nothing, so the log line below can come from the headless one
  // alone.
  app.SetUrlOpener(nullptr);
  {
    LogCapture log;
    app.OpenURL("http://example.com");
    EXPECT_THAT(log.text(), HasSubstr("Open URL: http://example.com"));
  }

  EXPECT_FALSE(app.quitRequested());
  // Raises a flag and returns; ending the process is left to whoever reads the flag.
  app.Quit();
  EXPECT_TRUE(app.quitRequested());

  EXPECT_EQ(app.identifier(), "orbel");
  EXPECT_EQ(app.persistentDataPath(), dataDir);
  EXPECT_EQ(engine.storage().dataDir(), dataDir);
  EXPECT_STREQ(Application::platformName(), "Linux");
}

// ---------------------------------------------------------------------------------------------
// Storage

using StorageTest = TempDirTest;

TEST_F(StorageTest, RoundTripsTextAndBytesAndMakesTheFolderOnFirstWrite) {
  // Making a Storage does not touch the disk: the folder appears with the first write.
  Storage storage(dataDir);
  EXPECT_FALSE(fs::exists(dataDir));
  EXPECT_FALSE(storage.Exists("notes.txt"));
  EXPECT_FALSE(storage.ReadText("notes.txt").has_value());

  ASSERT_TRUE(storage.WriteText("notes.txt", "first line\nsecond"));
  EXPECT_TRUE(fs::is_directory(dataDir));
  EXPECT_TRUE(storage.Exists("notes.txt"));
  EXPECT_EQ(storage.ReadText("notes.txt"), "first line\nsecond");

  // The zero byte in the middle would cut the data short if it were handled as a C string.
  const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x00, 0x0d, 0x0a, 0xff};
  ASSERT_TRUE(storage.WriteBytes("/Data/verticalImage.png", png));  // the subfolder is made too
  // Read back without the leading slash: both spellings name the same file.
  EXPECT_EQ(storage.ReadBytes("Data/verticalImage.png"), png);

  // Replacing a file leaves no temp file beside it.
  ASSERT_TRUE(storage.WriteText("notes.txt", "replaced"));
  EXPECT_EQ(ReadFile(fs::path(dataDir) / "notes.txt"), "replaced");
  for (const auto& entry : fs::directory_iterator(dataDir))
    EXPECT_THAT(entry.path().filename().string(), Not(HasSubstr(".tmp")));

  EXPECT_TRUE(storage.Delete("notes.txt"));
  EXPECT_FALSE(storage.Exists("notes.txt"));
  EXPECT_TRUE(storage.Delete("notes.txt")) << "deleting an absent file is not an error";

  EXPECT_TRUE(storage.CreateFolder("/Files"));
  EXPECT_TRUE(fs::is_directory(fs::path(dataDir) / "Files"));
  EXPECT_TRUE(storage.CreateFolder("/Files")) << "an existing folder is fine";
  EXPECT_FALSE(storage.ReadText("Files").has_value()) << "a folder reads as no file";
  EXPECT_NE(storage.lastError().find("it is a folder"), std::string::npos) << storage.lastError();
}

TEST_F(StorageTest, LeadingSlashAndFullDataPathsStayInTheDataFolder) {
  Storage storage(dataDir);
  ASSERT_TRUE(storage.WriteText("/Files/AdsSettings.xml", "<META/>"));
  EXPECT_EQ(ReadFile(fs::path(dataDir) / "Files" / "AdsSettings.xml"), "<META/>");
  EXPECT_EQ(storage.ReadText("Files/AdsSettings.xml"), "<META/>");
  // The "." part and the doubled slash are dropped before the file is looked up.
  EXPECT_EQ(storage.ReadText("./Files//AdsSettings.xml"), "<META/>");
  // Game code builds paths from the data folder's own name.
  EXPECT_EQ(storage.ReadText(dataDir + "/Files/AdsSettings.xml"), "<META/>");

  // A relative data folder is made absolute, so only its full name counts as that prefix.
  Storage relative("Data");
  EXPECT_TRUE(fs::path(relative.dataDir()).is_absolute());
  // The short name "Data" is not taken as the data folder's prefix, so with a folder of /cwd/Data
  // the result is /cwd/Data/Data/x.png.
  EXPECT_EQ(relative.Resolve("Data/x.png"), fs::path(relative.dataDir()) / "Data" / "x.png");
  // A trailing slash is removed, so both spellings give the same folder name.
  EXPECT_EQ(Storage(dataDir + "/").dataDir(), dataDir);

  // The filesystem root is never meant: this is a file in the data folder.
  ASSERT_TRUE(storage.WriteText("/etc/passwd", "ours"));
  EXPECT_EQ(ReadFile(fs::path(dataDir) / "etc" / "passwd"), "ours");
}

TEST_F(StorageTest, PathsThatWouldLeaveTheDataFolderAreRefusedAndLogged) {
  Storage storage(dataDir);
  // "a/../../x" enters one folder and climbs two, which ends outside. Two leading slashes are
  // refused, although a single one is accepted, and the empty path and "/" name no file. The last
  // string has a zero byte inside, and its length of 3 is given because a plain literal would stop
  // after the "a".
  const std::vector<std::string> refused = {
      "../x", "a/../../x", "/Files/../../x", "..", "//etc/passwd", "", "/", std::string("a\0b", 3),
  };
  for (const std::string& path : refused) {
    SCOPED_TRACE("path: " + path);
    LogCapture log;
    EXPECT_FALSE(storage.WriteText(path, "escaped"));
    EXPECT_THAT(log.text(), HasSubstr("[error] Storage: refused the path"));
    EXPECT_THAT(storage.lastError(), HasSubstr("refused path"));
    // Reading, asking and deleting are held to the same rule as writing.
    EXPECT_FALSE(storage.ReadText(path).has_value());
    EXPECT_FALSE(storage.Exists(path));
    EXPECT_FALSE(storage.Delete(path));
  }
  // This is where "../x" would have landed, as the data folder sits directly under the root.
  EXPECT_FALSE(fs::exists(root / "x"));
  EXPECT_FALSE(fs::exists(dataDir)) << "nothing at all was written";
}

TEST_F(StorageTest, CrashBetweenTempFileAndRenameLeavesTheOldFileWhole) {
  Storage storage(dataDir);
  // Gives the target its old contents before the child is started, so there is something to lose.
  ASSERT_TRUE(storage.WriteText("save.json", "old contents"));

  // The child writes a new version and is killed after the temp file is flushed and before it
  // replaces the target: the moment a crash would do the most harm.
  EXPECT_EXIT(
      {
        storage.SetBeforeRenameHookForTest([](const fs::path&) { std::raise(SIGKILL); });
        storage.WriteText("save.json", std::string(100000, 'n'));
      },
      ::testing::KilledBySignal(SIGKILL), "");

  // The death test ran its statement in a child process. The hook was therefore set in the child's
  // copy of `storage`, and the parent's copy has none, while the files on disk are shared by both.
  const fs::path target = fs::path(dataDir) / "save.json";
  // Lists the folder anew on each call. A temp file carries its target's name after a dot, so
  // ".save.json." picks out those that belong to this file.
  const auto temps = [&] {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dataDir)) {
      if (entry.path().filename().string().starts_with(".save.json."))
        found.push_back(entry.path());
    }
    return found;
  };
  EXPECT_EQ(ReadFile(target), "old contents");
  // Asserted, because front() on an empty list would be undefined.
  ASSERT_EQ(temps().size(), 1u) << "the child got as far as its temp file";
  const fs::path temp = temps().front();
  // The full size shows that the new contents were completely written before the moment of the
  // rename.
  EXPECT_EQ(fs::file_size(temp), 100000u);

  // A young temp file may be another game's write in progress: the next write leaves it alone.
  ASSERT_TRUE(storage.WriteText("save.json", "new contents"));
  EXPECT_EQ(ReadFile(target), "new contents");
  // Exactly the old leftover: the write just made has cleaned up its own temp file.
  EXPECT_EQ(temps(), std::vector<fs::path>{temp});

  // Once it is older than any write takes, it is a crash's leftover and goes.
  fs::last_write_time(temp, fs::last_write_time(temp) - Storage::kStaleTempAge - 1min);
  // The file's time was moved back by the age limit and one minute more, which puts it past the
  // limit. The clearing happens as part of writing the same target again.
  ASSERT_TRUE(storage.WriteText("save.json", "newer contents"));
  EXPECT_EQ(ReadFile(target), "newer contents");
  EXPECT_TRUE(temps().empty());
}

TEST_F(StorageTest, DefaultDataDirFollowsXdgThenHomeThenTmp) {
  struct Saved {
    std::string name;
    // Empty when the variable was not set, which is not the same as set to an empty text.
    std::optional<std::string> value;
  };
  // The environment belongs to the whole process, so both variables are noted first and put back
  // at the end.
  std::vector<Saved> saved;
  for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
    const char* v = std::getenv(name);
    saved.push_back({name, v != nullptr ? std::optional<std::string>(v) : std::nullopt});
  }
  // A null value removes the variable.
  const auto set = [](const char* name, const char* value) {
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };

  set("XDG_DATA_HOME", "/xdg/data");
  set("HOME", "/home/player");
  // XDG_DATA_HOME wins while it holds an absolute path. A relative one is ignored as if it were
  // not set.
  EXPECT_EQ(Storage::DefaultDataDir("orbel"), "/xdg/data/orbel");
  set("XDG_DATA_HOME", "relative/is/invalid");
  EXPECT_EQ(Storage::DefaultDataDir("orbel"), "/home/player/.local/share/orbel");
  set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(Storage::DefaultDataDir("orbel"), "/home/player/.local/share/orbel");
  set("HOME", nullptr);
  // With neither variable there is still an answer, in the temp folder.
  EXPECT_EQ(Storage::DefaultDataDir("orbel"), "/tmp/orbel");

  // Puts back the earlier values, and removes a variable again if it was not set before.
  for (const Saved& s : saved)
    set(s.name.c_str(), s.value ? s.value->c_str() : nullptr);
}

// ---------------------------------------------------------------------------------------------
// Prefs

using PrefsTest = TempDirTest;

TEST_F(PrefsTest, ValuesSurviveAnEngineRestartOnTheSameFolder) {
  {
    Engine engine(Config());
    Prefs& prefs = engine.prefs();
    prefs.SetFloat("MouseSensitivity", 2.75f);
    prefs.SetFloat("Whole", 1.0f);  // a whole float must come back as a float, not an int
    prefs.SetInt("Ads.showAds0", 1);
    prefs.SetInt("AdsControllerFirstLaunch", 0);
    // Quotes need escaping in JSON, and the ë takes more than one byte, so both have to survive
    // the trip through the file.
    prefs.SetString("Name", "Zoë \"quoted\"");
    prefs.SetInt("Gone", 5);
    // Set and deleted before any save, so the key must not reach the file.
    prefs.DeleteKey("Gone");
    // No Save(): shutting the engine down saves.
  }
  // The first engine has to be gone by now, as its shutdown wrote the file that this one reads.
  Engine engine(Config());
  Prefs& prefs = engine.prefs();
  EXPECT_FLOAT_EQ(prefs.GetFloat("MouseSensitivity", 1.0f), 2.75f);
  EXPECT_FLOAT_EQ(prefs.GetFloat("Whole", 0.0f), 1.0f);
  // The defaults of -1 differ from the stored 0 and 1, so a lost key cannot pass for a found one.
  EXPECT_EQ(prefs.GetInt("Ads.showAds0", -1), 1);
  EXPECT_EQ(prefs.GetInt("AdsControllerFirstLaunch", -1), 0);
  EXPECT_EQ(prefs.GetString("Name"), "Zoë \"quoted\"");
  EXPECT_FALSE(prefs.HasKey("Gone"));
  EXPECT_TRUE(prefs.HasKey("MouseSensitivity"));
}

TEST_F(PrefsTest, SaveWritesNowAndTypeMismatchesReturnTheDefault) {
  Storage storage(dataDir);
  Prefs prefs(storage);
  prefs.SetInt("count", 3);
  prefs.SetFloat("volume", 0.5f);
  prefs.SetString("label", "x");
  EXPECT_TRUE(prefs.hasUnsavedChanges());
  ASSERT_TRUE(prefs.Save());
  EXPECT_FALSE(prefs.hasUnsavedChanges());

  Prefs reread(storage);  // while the first is still alive: Save() really wrote
  // What each of the three getters should return for one key. The defaults asked for are -1, -1
  // and "def", so those values mark a miss.
  struct Case {
    const char* key;
    float asFloat;
    int asInt;
    std::string asString;
  };
  const std::vector<Case> cases = {
      {"count", -1.0f, 3, "def"},     // an int read as a float is not converted
      {"volume", 0.5f, -1, "def"},    // nor a float read as an int
      {"label", -1.0f, -1, "x"},      // nor a string read as a number
      {"missing", -1.0f, -1, "def"},  // a missing key gives the default
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_FLOAT_EQ(reread.GetFloat(c.key, -1.0f), c.asFloat);
    EXPECT_EQ(reread.GetInt(c.key, -1), c.asInt);
    EXPECT_EQ(reread.GetString(c.key, "def"), c.asString);
  }

  LogCapture log;
  prefs.SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
  EXPECT_THAT(log.text(), HasSubstr("[warning]"));
  // The NaN was refused with a warning, and the earlier value stays in place.
  EXPECT_FLOAT_EQ(prefs.GetFloat("volume"), 0.5f);
}

TEST_F(PrefsTest, CorruptFileIsReportedReadAsEmptyAndSetAsideBeforeTheNextSave) {
  // The second line is well formed and the bad word is on the third, which is the line the warning
  // has to name.
  const std::string corrupt = "{\n  \"MouseSensitivity\": 2.5,\n  \"Ads.showAds0\": oops\n}\n";
  Storage storage(dataDir);
  ASSERT_TRUE(storage.WriteText(Prefs::kFileName, corrupt));
  const fs::path file = fs::path(dataDir) / Prefs::kFileName;
  const fs::path aside = fs::path(dataDir) / "prefs.json.bad";
  {
    LogCapture log;
    Engine engine(Config());
    EXPECT_THAT(log.text(), HasSubstr("[warning] Preferences '" + file.string() + "' are corrupt"));
    EXPECT_THAT(log.text(), HasSubstr("line 3"));
    EXPECT_THAT(log.text(), HasSubstr("kept as '" + aside.string() + "'"));
    EXPECT_FLOAT_EQ(engine.prefs().GetFloat("MouseSensitivity", 1.0f), 1.0f);
    EXPECT_FALSE(engine.prefs().HasKey("MouseSensitivity"));
    EXPECT_TRUE(engine.prefs().Save());
  }
  EXPECT_EQ(ReadFile(aside), corrupt);

  {
    // There is no Save() here. Setting a value only marks it as unsaved, and the end of this scope
    // writes it.
    Prefs prefs(storage);
    prefs.SetFloat("MouseSensitivity", 0.75f);
  }
  Prefs prefs(storage);
  EXPECT_FLOAT_EQ(prefs.GetFloat("MouseSensitivity"), 0.75f);
  EXPECT_EQ(ReadFile(aside), corrupt) << "saving a new file left the bad one alone";
}

TEST_F(PrefsTest, ValuesOfUnknownTypesAreSkippedWithAWarning) {
  Storage storage(dataDir);
  // The file parses, so the loss is limited to the two keys whose types Prefs does not hold, and
  // "ok" is kept.
  ASSERT_TRUE(storage.WriteText(Prefs::kFileName, R"({"ok": 4, "flag": true, "list": [1]})"));
  LogCapture log;
  Prefs prefs(storage);
  EXPECT_EQ(prefs.GetInt("ok"), 4);
  EXPECT_FALSE(prefs.HasKey("flag"));
  EXPECT_THAT(log.text(), HasSubstr("key 'flag' holds boolean"));
  EXPECT_THAT(log.text(), HasSubstr("key 'list' holds array"));
}

// ---------------------------------------------------------------------------------------------
// Random

TEST(RandomTest, SameSeedGivesTheSameSequence) {
  // Mixes the four kinds of draw in a fixed order, 200 values in all. Two generators agree only if
  // every kind advances them by the same amount. A double holds the floats and ints exactly, so
  // the lists can be compared with ==.
  const auto draw = [](Random& r) {
    std::vector<double> values;
    for (int i = 0; i < 50; ++i) {
      values.push_back(r.Value());
      values.push_back(r.Range(-5.0f, 5.0f));
      values.push_back(r.Range(0, 1000));
      values.push_back(r.PickIndex(0.0f, 2.0f));
    }
    return values;
  };
  Random a(1234);
  Random b(1234);
  // A neighbouring seed has to give a different sequence as well.
  Random c(1235);
  const auto first = draw(a);
  EXPECT_EQ(first, draw(b));
  EXPECT_NE(first, draw(c));

  // Seed 0 takes one from the clock and tells it, so the run can be repeated.
  Random clock(0);
  EXPECT_NE(clock.seed(), 0u);
  // Made before `clock` has drawn anything, and seeded with the number it reports, so both start
  // from the same state.
  Random replay(clock.seed());
  EXPECT_EQ(draw(clock), draw(replay));
}

TEST(RandomTest, ClosedRangeReachesBothEndsExactly) {
  struct Ends {
    float a;
    float b;
  };
  for (const Ends& e : std::vector<Ends>{
           {0.0f, 1.0f}, {0.1f, 0.7f}, {-3.7f, 12.1f}, {5.0f, 2.0f}, {30.0f, 60.0f}}) {
    SCOPED_TRACE(testing::Message() << "[" << e.a << ", " << e.b << "]");
    // RangeAtStep takes the step instead of drawing one, so the rare end values can be tested
    // directly. Step 0 must give `a` and the last step `b`, to the bit, where a + (b - a) * t
    // could miss `b` by a rounding error. The pair 5 and 2 shows that the ends may be given in
    // falling order.
    EXPECT_EQ(Random::RangeAtStep(e.a, e.b, 0), e.a);
    EXPECT_EQ(Random::RangeAtStep(e.a, e.b, Random::kSteps), e.b);
    // Halfway is compared loosely: for 30 and 60 it is 45.
    EXPECT_FLOAT_EQ(Random::RangeAtStep(e.a, e.b, Random::kSteps / 2), (e.a + e.b) / 2);
  }
  // Draws stay inside, and spread over the whole range.
  Random r(7);
  // Both start at the opposite end, so the first draw already replaces them or matches them.
  float low = 1.0f;
  float high = 0.0f;
  for (int i = 0; i < 100000; ++i) {
    const float v = r.Range(30.0f, 60.0f);
    ASSERT_GE(v, 30.0f);
    ASSERT_LE(v, 60.0f);
    const float u = r.Value();
    low = std::min(low, u);
    high = std::max(high, u);
  }
  // With 100000 even draws, the chance that none falls below 0.001 is about e^-100, so the check
  // does not fail by luck.
  EXPECT_LT(low, 0.001f);
  EXPECT_GT(high, 0.999f);
}

TEST(RandomTest, IntegerRangeExcludesTheUpperEnd) {
  Random r(3);
  std::map<int, int> seen;
  for (int i = 0; i < 3000; ++i)
    ++seen[r.Range(-1, 2)];
  // -1, 0 and 1, but not 2. With 3000 draws, missing one of three equally likely values is
  // practically impossible.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen.contains(-1) && seen.contains(0) && seen.contains(1));
  EXPECT_EQ(r.Range(4, 4), 4) << "an empty range gives its start";
  // A range that runs backwards is treated like an empty one and gives its first argument.
  EXPECT_EQ(r.Range(4, 1), 4);
  // The width of this range is 4294967295, which does not fit in an int, so the arithmetic inside
  // must not overflow.
  const int wide = r.Range(INT_MIN, INT_MAX);
  EXPECT_LT(wide, INT_MAX);
}

TEST(RandomTest, RoundHalfToEven) {
  struct Case {
    float in;
    int out;
  };
  // Ties go to the even neighbour, so 1.5 and 2.5 both give 2, and the negative values mirror
  // this. The value 0.49999997 is the float just below one half: adding 0.5 to it rounds up to 1,
  // so rounding by "add a half and cut off" would give 1 instead of 0.
  for (const Case& c : std::vector<Case>{{0.5f, 0},
                                         {1.5f, 2},
                                         {2.5f, 2},
                                         {3.5f, 4},
                                         {-0.5f, 0},
                                         {-1.5f, -2},
                                         {-2.5f, -2},
                                         {3.49f, 3},
                                         {3.51f, 4},
                                         {-3.49f, -3},
                                         {0.0f, 0},
                                         {2.0f, 2},
                                         {0.49999997f, 0}}) {
    EXPECT_EQ(Random::RoundHalfToEven(c.in), c.out) << "of " << c.in;
  }
  // NaN gives 0, and a value beyond the int range is held at its limit. A plain cast of either
  // would be undefined.
  EXPECT_EQ(Random::RoundHalfToEven(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(Random::RoundHalfToEven(1e20f), INT_MAX);
}

TEST(RandomTest, PickIndexGivesTheEndValuesHalfAsOften) {
  Random r(99);
  constexpr int kDraws = 200000;
  std::map<int, int> three;
  std::map<int, int> two;
  for (int i = 0; i < kDraws; ++i) {
    // The shares are those of an even draw from 0 to 2 that is then rounded. 0 collects the
    // stretch up to 0.5, 1 the one from 0.5 to 1.5, and 2 the rest, so the middle stretch is twice
    // as long as the others.
    ++three[r.PickIndex(0.0f, 2.0f)];
    ++two[r.PickIndex(0.0f, 1.0f)];
  }
  ASSERT_EQ(three.size(), 3u);
  // Expected shares: 1/4, 1/2, 1/4. Five standard deviations is about 0.5 %.
  EXPECT_NEAR(three[0] / double(kDraws), 0.25, 0.005);
  EXPECT_NEAR(three[1] / double(kDraws), 0.50, 0.005);
  EXPECT_NEAR(three[2] / double(kDraws), 0.25, 0.005);
  // Two values: each end gets half.
  ASSERT_EQ(two.size(), 2u);
  // One end is enough to check: there are just two values, and their shares add up to 1.
  EXPECT_NEAR(two[0] / double(kDraws), 0.5, 0.005);
}

}  // namespace
}  // namespace eng
