#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Files in the persistent data folder.
///
/// Paths are always relative to the data folder, whatever they look like:
/// - "Files/AdsSettings.xml" and "/Files/AdsSettings.xml" name the same file: game code writes
///   paths with one leading '/' meaning "under the data folder", so that slash is NOT the
///   filesystem root ("/etc/passwd" is `<data folder>/etc/passwd`).
/// - A path that starts with the data folder itself (built from `persistentDataPath()`) is taken
///   as the rest of it.
/// - Paths that could leave the folder are refused with an error line: a `..` component, or an
///   absolute path that is still absolute after the one leading '/' ("//etc/passwd"). "." and
///   empty components are skipped.
///
/// Every write goes to a temp file beside the target, is flushed to disk (fsync) and renamed
/// over the target, so a crash leaves either the old file or the new one, never half of one.
/// Each write has its own temp file (process id, a counter and a random part in its name), so
/// two games sharing one data folder never write into each other's temp file; the last rename
/// wins whole. The data folder (and any folder on the way to a written file) is made on the
/// first write.
///
/// A temp file left by a crash is removed by a later write of the same file once it is older
/// than `kStaleTempAge`; a younger one may belong to another game still writing.
///
/// Reads take regular files only, links followed, up to `kMaxReadBytes`: a FIFO, a device, a
/// socket, a link that leads nowhere or round in a loop, or a larger file is refused with a
/// warning that says which, and never waited on or read whole.
///
/// Failures return false / nullopt; `lastError()` tells why. Refused paths, refused reads and
/// failed writes are also logged; reading a file that is not there is not (callers ask `Exists`
/// first).
class Storage {
 public:
  /// [bytes] The largest file a read accepts. Everything the game keeps in its data folder is
  /// small (preferences, a settings document, a promotion picture of at most 8 MiB), so a larger
  /// file is a mistake, and reading it whole would only eat memory.
  static constexpr std::uintmax_t kMaxReadBytes = 16 * 1024 * 1024;
  /// Writing a file takes well under this, even on a slow disk, so a temp file this old was
  /// left by a writer that died.
  static constexpr std::chrono::minutes kStaleTempAge{10};
  /// What `SetAside` appends to a file's name.
  static constexpr const char* kSetAsideSuffix = ".bad";

  /// `dataDir` is made absolute (against the working folder) and normalised; it need not exist.
  explicit Storage(std::string dataDir);

  /// The data folder for `appId` when none is given: $XDG_DATA_HOME/appId, else
  /// $HOME/.local/share/appId, else /tmp/appId.
  static std::string DefaultDataDir(const std::string& appId);

  const std::string& dataDir() const { return dataDir_; }

  /// Whether anything is at `path`: a file, a folder, or a link even when it leads nowhere, so
  /// that a reader reports a broken link instead of taking it for a missing file.
  bool Exists(std::string_view path);
  std::optional<std::string> ReadText(std::string_view path);
  std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view path);
  /// Replaces the file atomically (temp file, fsync, rename).
  bool WriteBytes(std::string_view path, std::span<const std::uint8_t> bytes);
  bool WriteText(std::string_view path, std::string_view text);
  /// Removes a file or an empty folder. A path that is already absent counts as deleted.
  bool Delete(std::string_view path);
  /// Makes the folder and any missing parents; true if it exists afterwards.
  bool CreateFolder(std::string_view path);
  /// Renames a file the game could not use to "<name>.bad" beside it (replacing an older one),
  /// so it can still be looked at after the game has gone on with defaults and written a new
  /// file in its place. Returns the full path it now has, or nullopt (logged) if it could not be
  /// moved.
  std::optional<std::filesystem::path> SetAside(std::string_view path);

  /// The filesystem path of `path` in the data folder, or nullopt (logged) if it is refused.
  std::optional<std::filesystem::path> Resolve(std::string_view path);

  /// Why the last failed call failed.
  const std::string& lastError() const { return lastError_; }

  /// Test hook: runs after the temp file is written and flushed, just before the rename. A test
  /// kills the process from here to show what a crash mid-write leaves behind, or writes the
  /// same file from another `Storage` to show that two writers do not mix.
  void SetBeforeRenameHookForTest(std::function<void(const std::filesystem::path& temp)> hook) {
    beforeRename_ = std::move(hook);
  }

 private:
  bool Fail(std::string message);
  bool WriteAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                       std::string_view shownPath);
  /// Logs and records a read of `full` that was refused; always nullopt.
  std::nullopt_t RefuseRead(const std::filesystem::path& full, std::string_view why);

  std::string dataDir_;
  std::string lastError_;
  std::function<void(const std::filesystem::path&)> beforeRename_;
};

}  // namespace eng
