#pragma once

#include <cstdint>
#include <string>

namespace eng {

/// The game's data folder in the browser: emscripten's IDBFS mounted at a folder of the page's
/// file system, kept in the page's IndexedDB.
///
/// The stored files are read in before the engine starts (`BeginLoad`, then wait for
/// `loaded()`), and written back at most `kCheckIntervalMs` after the folder changes (`Tick`,
/// once a frame, looks for changes that often), and whenever the page is hidden or left
/// (listeners of its own, since no frame runs then). Without IndexedDB (some private windows,
/// a blocked or broken store) the game still runs; its files are then not kept, and
/// `loadError()` says why.
class WebStorage {
 public:
  static constexpr const char* kDefaultMount = "/data";
  /// [milliseconds] how often the folder is checked for changes to write back.
  static constexpr double kCheckIntervalMs = 1000.0;
  /// [milliseconds] how long the stored files may take to arrive before the game starts
  /// without them (and then keeps nothing, so as not to write over them).
  static constexpr double kLoadTimeoutMs = 8000.0;

  explicit WebStorage(std::string mountPoint = kDefaultMount);
  WebStorage(const WebStorage&) = delete;
  WebStorage& operator=(const WebStorage&) = delete;

  /// Mounts the folder and starts reading the stored files into it. Once, before anything
  /// reads the folder.
  void BeginLoad();
  /// The stored files are in the folder, or could not be read (see `loadError`).
  bool loaded() const;
  /// Why the stored files could not be read; empty when they were.
  std::string loadError() const;
  /// Whether changes are written back to IndexedDB.
  bool keeping() const;

  /// Once a frame, with the page's clock: writes the folder back when it changed since the
  /// last write-back, checking at most every `kCheckIntervalMs`.
  void Tick(double nowMs);
  /// Writes the folder back now if anything changed.
  void Flush();

  const std::string& mountPoint() const { return mount_; }

 private:
  /// A digest of every entry's path, node, size and modification time: a file written anew
  /// (temp file and rename) is a new node even when its size and time read the same.
  std::uint64_t Fingerprint() const;

  std::string mount_;
  double nextCheckMs_ = 0.0;
  std::uint64_t written_ = 0;
  bool checked_ = false;
};

}  // namespace eng
