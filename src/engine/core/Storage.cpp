#include "engine/core/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// Writes all of `bytes`, riding out short writes and signals.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Why a read of something with this status is refused; empty when it may be read.
std::string WhyNotReadable(const struct stat& info) {
  const mode_t mode = info.st_mode;
  if (S_ISDIR(mode))
    return "it is a folder";  // an ifstream would open it and then throw on the first read
  if (S_ISFIFO(mode))
    return "it is a FIFO, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode))
    return "it is a device, not a regular file";
  if (S_ISSOCK(mode))
    return "it is a socket, not a regular file";
  if (!S_ISREG(mode))
    return "it is not a regular file";
  if (static_cast<std::uintmax_t>(info.st_size) > Storage::kMaxReadBytes) {
    return fmt::format("it is {} bytes, more than the {} bytes a data file may hold",
                       static_cast<std::uintmax_t>(info.st_size), Storage::kMaxReadBytes);
  }
  return {};
}

// A temp file name no other writer uses at the same time: this process's id, a count of its own
// writes, and a random part for two processes that see the same id (separate containers on one
// shared folder).
std::string UniqueTempName(const std::string& fileName) {
  static std::atomic<std::uint64_t> writes{0};
  const std::uint64_t count = writes.fetch_add(1, std::memory_order_relaxed);
  const std::uint32_t random = std::random_device{}();
  return fmt::format(".{}.{}-{}-{:08x}.tmp", fileName, static_cast<long>(::getpid()), count,
                     random);
}

// Temp files of `fileName` that a writer left when it died. A young one may be another game's
// write in progress, so only old ones go.
void RemoveStaleTemps(const fs::path& folder, const std::string& fileName) {
  const std::string prefix = fmt::format(".{}.", fileName);
  const auto now = fs::file_time_type::clock::now();
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix) || !name.ends_with(".tmp"))
      continue;
    std::error_code entryError;
    if (!fs::is_regular_file(it->symlink_status(entryError)) || entryError)
      continue;
    const auto written = fs::last_write_time(it->path(), entryError);
    if (!entryError && now - written > Storage::kStaleTempAge)
      fs::remove(it->path(), entryError);
  }
}

}  // namespace

Storage::Storage(std::string dataDir) : dataDir_(std::move(dataDir)) {
  // One absolute spelling of the folder: a relative one would make Resolve's "starts with the
  // data folder" test match ordinary relative paths ("Data" vs "Data/x.png").
  std::error_code ec;
  const fs::path absolute = fs::absolute(dataDir_, ec);
  if (!ec)
    dataDir_ = absolute.lexically_normal().string();
  while (dataDir_.size() > 1 && dataDir_.back() == '/') {
    dataDir_.pop_back();
  }
}

std::string Storage::DefaultDataDir(const std::string& appId) {
  // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/')
    return (fs::path(xdg) / appId).string();
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') {
    return (fs::path(home) / ".local" / "share" / appId).string();
  }
  return (fs::path("/tmp") / appId).string();
}

bool Storage::Fail(std::string message) {
  lastError_ = std::move(message);
  return false;
}

std::optional<fs::path> Storage::Resolve(std::string_view path) {
  const auto refuse = [&](std::string_view why) -> std::optional<fs::path> {
    log::Error("Storage: refused the path '{}': {}", path, why);
    Fail(fmt::format("refused path '{}': {}", path, why));
    return std::nullopt;
  };
  if (path.find('\0') != std::string_view::npos)
    return refuse("it contains a NUL character");

  std::string_view rest = path;
  // A full path built from the data folder's own name.
  if (rest.starts_with(dataDir_) &&
      (rest.size() == dataDir_.size() || rest[dataDir_.size()] == '/')) {
    rest.remove_prefix(dataDir_.size());
  }
  // One leading '/' means "under the data folder"; a second one would be a real root.
  if (rest.starts_with('/'))
    rest.remove_prefix(1);
  if (rest.starts_with('/'))
    return refuse("absolute paths are not allowed");

  fs::path resolved(dataDir_);
  bool any = false;
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".")
      continue;
    if (part == "..")
      return refuse("'..' would leave the data folder");
    resolved /= std::string(part);
    any = true;
  }
  if (!any)
    return refuse("it names no file in the data folder");
  return resolved;
}

bool Storage::Exists(std::string_view path) {
  const auto full = Resolve(path);
  if (!full)
    return false;
  // Not following links: a link that leads nowhere is still something a reader must report.
  std::error_code ec;
  return fs::exists(fs::symlink_status(*full, ec));
}

std::nullopt_t Storage::RefuseRead(const fs::path& full, std::string_view why) {
  Fail(fmt::format("cannot read '{}': {}", full.string(), why));
  log::Warning("Storage: {}", lastError_);
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Storage::ReadBytes(std::string_view path) {
  const auto full = Resolve(path);
  if (!full)
    return std::nullopt;

  // Look before opening: opening a FIFO waits for a writer that may never come, and opening a
  // device can do things of its own.
  struct stat info {};
  if (::stat(full->c_str(), &info) != 0) {
    const int error = errno;
    struct stat link {};
    if (error == ENOENT && ::lstat(full->c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      std::error_code ec;
      const fs::path target = fs::read_symlink(*full, ec);
      return RefuseRead(*full,
                        fmt::format("it is a link to '{}', which does not exist", target.string()));
    }
    if (error == ELOOP)
      return RefuseRead(*full, "it is a link that leads round in a loop");
    Fail(fmt::format("cannot read '{}': {}", full->string(), ErrnoText(error)));
    if (error != ENOENT)
      log::Warning("Storage: {}", lastError_);
    return std::nullopt;
  }
  if (const std::string why = WhyNotReadable(info); !why.empty())
    return RefuseRead(*full, why);

  // Non-blocking, and checked again once open: the entry may have been swapped for a FIFO or a
  // device since the look above.
  const int fd = ::open(full->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    const int error = errno;
    return RefuseRead(*full, ErrnoText(error));
  }
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) {
    const int error = errno;
    ::close(fd);
    return RefuseRead(*full, ErrnoText(error));
  }
  if (const std::string why = WhyNotReadable(opened); !why.empty()) {
    ::close(fd);
    return RefuseRead(*full, why);
  }

  // Read to the end, but never past the cap: the file may grow while it is read.
  constexpr size_t kChunk = 64 * 1024;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(opened.st_size) + kChunk);
  while (true) {
    const size_t before = bytes.size();
    bytes.resize(before + kChunk);
    const ssize_t n = ::read(fd, bytes.data() + before, kChunk);
    if (n < 0) {
      const int error = errno;
      if (error == EINTR) {
        bytes.resize(before);
        continue;
      }
      ::close(fd);
      return RefuseRead(*full, fmt::format("read error: {}", ErrnoText(error)));
    }
    bytes.resize(before + static_cast<size_t>(n));
    if (n == 0)
      break;
    if (bytes.size() > kMaxReadBytes) {
      ::close(fd);
      return RefuseRead(
          *full, fmt::format("it grew past the {} bytes a data file may hold", kMaxReadBytes));
    }
  }
  ::close(fd);
  return bytes;
}

std::optional<std::string> Storage::ReadText(std::string_view path) {
  auto bytes = ReadBytes(path);
  if (!bytes)
    return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool Storage::WriteText(std::string_view path, std::string_view text) {
  return WriteBytes(path,
                    std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool Storage::WriteBytes(std::string_view path, std::span<const std::uint8_t> bytes) {
  const auto full = Resolve(path);
  if (!full)
    return false;
  if (!WriteAtomically(*full, bytes, path)) {
    log::Error("Storage: {}", lastError_);
    return false;
  }
  return true;
}

bool Storage::WriteAtomically(const fs::path& target, std::span<const std::uint8_t> bytes,
                              std::string_view shownPath) {
  const std::string shown(shownPath);
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec) {
    return Fail(fmt::format("cannot write '{}': cannot make the folder '{}': {}", shown,
                            target.parent_path().string(), ec.message()));
  }

  // The temp file sits beside the target (rename is atomic only within one filesystem) and has
  // a name of its own, so another game writing the same file never writes into it. O_EXCL: a
  // name that is taken after all is never shared, a new one is drawn.
  const std::string fileName = target.filename().string();
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temp = target.parent_path() / UniqueTempName(fileName);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST)
      break;
  }
  if (fd < 0) {
    const int error = errno;
    return Fail(fmt::format("cannot write '{}': cannot create '{}': {}", shown, temp.string(),
                            ErrnoText(error)));
  }
  const auto abandon = [&](std::string_view what) {
    const int error = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail(fmt::format("cannot write '{}': {}: {}", shown, what, ErrnoText(error)));
  };
  if (!WriteAll(fd, bytes))
    return abandon("write failed");
  if (::fsync(fd) != 0)
    return abandon("flush failed");
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return Fail(fmt::format("cannot write '{}': close failed: {}", shown, ErrnoText(error)));
  }

  if (beforeRename_)
    beforeRename_(temp);

  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return Fail(fmt::format("cannot write '{}': cannot replace '{}': {}", shown, target.string(),
                            ErrnoText(error)));
  }
  // Make the rename itself durable. Best effort: the file is already whole either way.
  const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  RemoveStaleTemps(target.parent_path(), fileName);
  return true;
}

bool Storage::Delete(std::string_view path) {
  const auto full = Resolve(path);
  if (!full)
    return false;
  std::error_code ec;
  fs::remove(*full, ec);
  if (ec) {
    Fail(fmt::format("cannot delete '{}': {}", path, ec.message()));
    log::Error("Storage: {}", lastError_);
    return false;
  }
  return true;
}

std::optional<fs::path> Storage::SetAside(std::string_view path) {
  const auto full = Resolve(path);
  if (!full)
    return std::nullopt;
  fs::path aside = *full;
  aside += kSetAsideSuffix;
  // The entry itself moves, whatever it is: a link is renamed, not what it points at.
  if (::rename(full->c_str(), aside.c_str()) != 0) {
    const int error = errno;
    Fail(fmt::format("cannot set '{}' aside as '{}': {}", full->string(), aside.string(),
                     ErrnoText(error)));
    log::Error("Storage: {}", lastError_);
    return std::nullopt;
  }
  return aside;
}

bool Storage::CreateFolder(std::string_view path) {
  const auto full = Resolve(path);
  if (!full)
    return false;
  std::error_code ec;
  fs::create_directories(*full, ec);
  if (!ec && !fs::is_directory(*full, ec) && !ec)
    ec = std::make_error_code(std::errc::file_exists);
  if (ec) {
    Fail(fmt::format("cannot create the folder '{}': {}", path, ec.message()));
    log::Error("Storage: {}", lastError_);
    return false;
  }
  return true;
}

}  // namespace eng
