// Storage against what a data folder can hold besides plain files, and against a second game
// writing into the same folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Storage.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::LogCapture;
using ::testing::HasSubstr;
using ::testing::StartsWith;

/// A data folder that exists, with "real.txt" in it.
class StorageFolderTest : public ::testing::Test {
 protected:
  StorageFolderTest() : data(dir.path() / "data") {
    fs::create_directories(data);
    std::ofstream(data / "real.txt") << "real";
  }

  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  /// The temp files of `name` in the data folder.
  std::vector<fs::path> TempsOf(const std::string& name) const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(data)) {
      const std::string file = entry.path().filename().string();
      if (file.starts_with("." + name + ".") && file.ends_with(".tmp"))
        found.push_back(entry.path());
    }
    return found;
  }

  test::TempDir dir{"orbel-storage"};
  fs::path data;
  Storage storage{data.string()};
};

using StorageReadTest = StorageFolderTest;
using StorageWriteTest = StorageFolderTest;

struct OddEntryCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  std::string why;  // what the refusal says after "cannot read '<path>': "
};

TEST_F(StorageReadTest, OnlyRegularFilesAreReadAndAnythingElseIsNamedInAWarning) {
  const fs::path gone = data / "gone.txt";
  const std::vector<OddEntryCase> cases = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "it is a FIFO, not a regular file"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "it is a device, not a regular file"},
      {"a link that leads nowhere", [&](const fs::path& p) { fs::create_symlink(gone, p); },
       "it is a link to '" + gone.string() + "', which does not exist"},
      {"a link to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
       "it is a link that leads round in a loop"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "it is a folder"},
  };
  for (const OddEntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path entry = data / "odd.json";
    c.make(entry);
    EXPECT_TRUE(storage.Exists("odd.json")) << "there is something there to report";

    LogCapture log;
    auto read = std::async(std::launch::async, [&] { return storage.ReadBytes("odd.json"); });
    if (read.wait_for(5s) != std::future_status::ready) {
      ADD_FAILURE() << "the read is still waiting";
      // A writer at the FIFO's other end lets a blocked open return, so the test can end.
      const int fd = ::open(entry.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0)
        ::close(fd);
    }
    EXPECT_FALSE(read.get().has_value());
    const std::string refusal = "cannot read '" + entry.string() + "': " + c.why;
    EXPECT_EQ(storage.lastError(), refusal);
    EXPECT_EQ(log.Count("[warning] Storage: " + refusal), 1) << log.text();

    fs::remove(entry);
  }

  // A link to a regular file is followed.
  fs::create_symlink(data / "real.txt", data / "link.txt");
  EXPECT_EQ(storage.ReadText("link.txt"), "real");
  // Nothing at all is still quietly absent.
  LogCapture log;
  EXPECT_FALSE(storage.Exists("missing.txt"));
  EXPECT_FALSE(storage.ReadText("missing.txt").has_value());
  EXPECT_EQ(log.text(), "");
}

TEST_F(StorageReadTest, AFileAboveTheSizeCapIsRefusedWithItsSize) {
  // Sparse files: the size is what counts, not what is on the disk.
  std::ofstream(data / "at-cap.bin").close();
  fs::resize_file(data / "at-cap.bin", Storage::kMaxReadBytes);
  std::ofstream(data / "above.bin").close();
  fs::resize_file(data / "above.bin", Storage::kMaxReadBytes + 1);

  const auto atCap = storage.ReadBytes("at-cap.bin");
  ASSERT_TRUE(atCap.has_value()) << storage.lastError();
  EXPECT_EQ(atCap->size(), Storage::kMaxReadBytes);

  LogCapture log;
  EXPECT_FALSE(storage.ReadBytes("above.bin").has_value());
  const std::string refusal = "cannot read '" + (data / "above.bin").string() +
                              "': it is 16777217 bytes, more than the 16777216 bytes a data "
                              "file may hold";
  EXPECT_EQ(storage.lastError(), refusal);
  EXPECT_THAT(log.text(), HasSubstr("[warning] Storage: " + refusal));
}

TEST_F(StorageWriteTest, TwoWritersOfOneFileEachWriteWholeAndTheLastRenameWins) {
  Storage other(data.string());
  std::vector<fs::path> temps;
  other.SetBeforeRenameHookForTest([&](const fs::path& temp) { temps.push_back(temp); });
  storage.SetBeforeRenameHookForTest([&](const fs::path& temp) {
    temps.push_back(temp);
    // Another game saves the same file while this one is between its flush and its rename.
    EXPECT_TRUE(other.WriteText("prefs.json", "from the other game")) << other.lastError();
    EXPECT_EQ(ReadFile(temp), "from this game") << "the other write went into our temp file";
  });
  ASSERT_TRUE(storage.WriteText("prefs.json", "from this game")) << storage.lastError();

  EXPECT_EQ(ReadFile(data / "prefs.json"), "from this game");
  ASSERT_EQ(temps.size(), 2u);
  EXPECT_NE(temps[0], temps[1]);
  const std::string pid = std::to_string(::getpid());
  for (const fs::path& temp : temps) {
    EXPECT_EQ(temp.parent_path(), data) << "beside the target, so the rename stays atomic";
    EXPECT_THAT(temp.filename().string(), StartsWith(".prefs.json." + pid + "-"));
  }
  EXPECT_TRUE(TempsOf("prefs.json").empty());
}

TEST_F(StorageWriteTest, AFailedWriteTakesItsTempFileWithIt) {
  // The rename fails: the target is a folder that is not empty.
  fs::create_directories(data / "save.json" / "inside");
  LogCapture log;
  EXPECT_FALSE(storage.WriteText("save.json", "lost"));
  EXPECT_THAT(storage.lastError(), HasSubstr("cannot replace"));
  EXPECT_THAT(log.text(), HasSubstr("[error] Storage: cannot write 'save.json'"));
  EXPECT_TRUE(TempsOf("save.json").empty());

  // The write itself fails half way: a child with a file size limit below the file's size.
  const auto writeOverTheLimit = [this] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool wrote = storage.WriteText("big.bin", std::string(64 * 1024, 'x'));
    const bool explained = storage.lastError().find("write failed") != std::string::npos;
    std::_Exit(!wrote && explained && TempsOf("big.bin").empty() ? 0 : 1);
  };
  EXPECT_EXIT(writeOverTheLimit(), ::testing::ExitedWithCode(0), "");
  EXPECT_FALSE(fs::exists(data / "big.bin"));
}

TEST_F(StorageWriteTest, SetAsideRenamesTheEntryItselfAndReplacesAnOlderOne) {
  std::ofstream(data / "prefs.json.bad") << "older";
  ASSERT_TRUE(storage.WriteText("prefs.json", "{ broken"));
  EXPECT_EQ(storage.SetAside("prefs.json"), data / "prefs.json.bad");
  EXPECT_FALSE(fs::exists(data / "prefs.json"));
  EXPECT_EQ(ReadFile(data / "prefs.json.bad"), "{ broken");

  // A link moves as a link: what it points at stays where it is.
  fs::create_symlink("/dev/zero", data / "odd.json");
  EXPECT_EQ(storage.SetAside("odd.json"), data / "odd.json.bad");
  EXPECT_TRUE(fs::is_symlink(data / "odd.json.bad"));

  LogCapture log;
  EXPECT_FALSE(storage.SetAside("missing.json").has_value());
  EXPECT_THAT(log.text(), HasSubstr("[error] Storage: cannot set '" +
                                    (data / "missing.json").string() + "' aside"));
}

}  // namespace
}  // namespace eng
