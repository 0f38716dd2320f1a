#include "engine/core/Storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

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
    Fail("refused path '" + std::string(path) + "': " + std::string(why));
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
  std::error_code ec;
  return fs::exists(*full, ec);
}

std::optional<std::vector<std::uint8_t>> Storage::ReadBytes(std::string_view path) {
  const auto full = Resolve(path);
  if (!full)
    return std::nullopt;
  std::error_code kindError;
  if (std::filesystem::is_directory(*full, kindError)) {
    // An ifstream opens a folder and then throws on the first read.
    Fail("cannot read '" + full->string() + "': it is a folder");
    log::Warning("Storage: {}", lastError_);
    return std::nullopt;
  }
  std::ifstream in(*full, std::ios::binary);
  if (!in) {
    const int error = errno;
    Fail("cannot read '" + full->string() + "': " + ErrnoText(error));
    if (error != ENOENT)
      log::Warning("Storage: {}", lastError_);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) {
    Fail("read error in '" + full->string() + "'");
    log::Warning("Storage: {}", lastError_);
    return std::nullopt;
  }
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
    return Fail("cannot write '" + shown + "': cannot make the folder '" +
                target.parent_path().string() + "': " + ec.message());
  }

  // The temp file sits beside the target (rename is atomic only within one filesystem) and has a
  // fixed name, so a temp left by a crash is simply overwritten by the next write.
  const fs::path temp = target.parent_path() / ("." + target.filename().string() + ".tmp");
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    return Fail("cannot write '" + shown + "': cannot create '" + temp.string() +
                "': " + ErrnoText(errno));
  }
  const auto abandon = [&](const std::string& what) {
    const int error = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail("cannot write '" + shown + "': " + what + ": " + ErrnoText(error));
  };
  if (!WriteAll(fd, bytes))
    return abandon("write failed");
  if (::fsync(fd) != 0)
    return abandon("flush failed");
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return Fail("cannot write '" + shown + "': close failed: " + ErrnoText(error));
  }

  if (beforeRename_)
    beforeRename_(temp);

  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return Fail("cannot write '" + shown + "': cannot replace '" + target.string() +
                "': " + ErrnoText(error));
  }
  // Make the rename itself durable. Best effort: the file is already whole either way.
  const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool Storage::Delete(std::string_view path) {
  const auto full = Resolve(path);
  if (!full)
    return false;
  std::error_code ec;
  fs::remove(*full, ec);
  if (ec) {
    Fail("cannot delete '" + std::string(path) + "': " + ec.message());
    log::Error("Storage: {}", lastError_);
    return false;
  }
  return true;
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
    Fail("cannot create the folder '" + std::string(path) + "': " + ec.message());
    log::Error("Storage: {}", lastError_);
    return false;
  }
  return true;
}

}  // namespace eng
