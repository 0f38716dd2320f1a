/*
 * Keeps a folder of emscripten's in-memory file system in step with IndexedDB. BeginLoad sets up
 * the shared JavaScript state, mounts the folder and starts an asynchronous read, after which the
 * caller polls loaded(). From then on Tick compares a digest of the folder's entries with the last
 * one it acted on and flushes when they differ. Only a load that ended without an error turns
 * keeping on, and without it a flush does nothing.
 */
#include "engine/platform/web/WebStorage.h"

#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

// The state lives with the module (Module.orbelStorage) because the IndexedDB callbacks and the
// page's hide listeners run outside any frame.
// clang-format off
EM_JS(void, orbel_web_storage_begin_load, (const char* mountPoint, double timeoutMs), {
  var mount = UTF8ToString(mountPoint);
  var s = Module.orbelStorage = {loaded: false, keeping: false, error: "", busy: false,
                                 again: false};
  s.flush = function() {
    // Writing back before the load has ended, or after it failed, would replace the stored files
    // with a folder that never received them.
    if (!s.loaded || !s.keeping) return;
    // One write runs at a time. Requests made meanwhile, however many, collapse into a single
    // further write once this one ends.
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    FS.syncfs(false, function(err) {
      s.busy = false;
      if (err) console.warn("Orbel: the game's files could not be stored: " + err);
      if (s.again) { s.again = false; s.flush(); }
    });
  };
  var finish = function(error) {
    // The sync callback, the timeout and the catch blocks all end here, and the first one decides.
    // An answer arriving after the timeout therefore cannot turn keeping on.
    if (s.loaded) return;
    s.loaded = true;
    s.error = error;
    s.keeping = error === "";
  };
  try {
    FS.mkdirTree(mount);
    FS.mount(IDBFS, {}, mount);
  } catch (e) {
    finish("the data folder could not be mounted: " + e);
    return;
  }
  setTimeout(function() { finish("the browser's storage did not answer in time"); }, timeoutMs);
  try {
    // True reads from IndexedDB into the folder; the false in flush writes the other way.
    FS.syncfs(true, function(err) { finish(err ? "the browser's storage: " + err : ""); });
  } catch (e) {
    finish("the browser's storage: " + e);
  }
  document.addEventListener("visibilitychange", function() {
    if (document.visibilityState === "hidden") s.flush();
  });
  window.addEventListener("pagehide", function() { s.flush(); });
});

EM_JS(int, orbel_web_storage_loaded, (), {
  return Module.orbelStorage && Module.orbelStorage.loaded ? 1 : 0;
});

EM_JS(int, orbel_web_storage_keeping, (), {
  return Module.orbelStorage && Module.orbelStorage.keeping ? 1 : 0;
});

// The text is malloc'ed for the caller to free.
EM_JS(char*, orbel_web_storage_error, (), {
  var s = Module.orbelStorage;
  return allocateUTF8(s ? s.error : "the data folder was never mounted");
});

EM_JS(void, orbel_web_storage_flush, (), {
  if (Module.orbelStorage) Module.orbelStorage.flush();
});
// clang-format on

namespace eng {

namespace {

/// FNV-1a over the fields of the entries.
class Digest {
 public:
  template <class T>
  void Value(const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof value; ++i)
      Byte(bytes[i]);
  }
  void Text(const std::string& text) {
    // The length goes in first, so that neighbouring texts cannot run together: "ab" then "c"
    // differs from "a" then "bc".
    Value(text.size());
    for (const char c : text)
      Byte(static_cast<unsigned char>(c));
  }
  std::uint64_t value() const { return hash_; }

 private:
  void Byte(unsigned char byte) {
    hash_ ^= byte;
    hash_ *= 1099511628211ull;
  }
  std::uint64_t hash_ = 1469598103934665603ull;
};

}  // namespace

WebStorage::WebStorage(std::string mountPoint) : mount_(std::move(mountPoint)) {}

void WebStorage::BeginLoad() {
  orbel_web_storage_begin_load(mount_.c_str(), kLoadTimeoutMs);
}

bool WebStorage::loaded() const {
  return orbel_web_storage_loaded() != 0;
}

bool WebStorage::keeping() const {
  return orbel_web_storage_keeping() != 0;
}

std::string WebStorage::loadError() const {
  char* text = orbel_web_storage_error();
  std::string error = text != nullptr ? text : "";
  std::free(text);
  return error;
}

void WebStorage::Tick(double nowMs) {
  if (nowMs < nextCheckMs_)
    return;
  // A check at 5000 ms puts the next one at the first frame from 6000 ms on.
  nextCheckMs_ = nowMs + kCheckIntervalMs;
  // The first look always writes back: the game's start may have written files already, and
  // IndexedDB's copy only takes what differs.
  const std::uint64_t now = Fingerprint();
  if (checked_ && now == written_)
    return;
  checked_ = true;
  written_ = now;
  Flush();
}

void WebStorage::Flush() {
  orbel_web_storage_flush();
}

std::uint64_t WebStorage::Fingerprint() const {
  Digest digest;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(mount_, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    const std::string path = it->path().string();
    struct stat info {};
    // An entry that cannot be examined is left out of the digest, and the walk goes on.
    if (::lstat(path.c_str(), &info) != 0)
      continue;
    digest.Text(path);
    digest.Value(info.st_ino);
    digest.Value(info.st_size);
    digest.Value(info.st_mtim.tv_sec);
    digest.Value(info.st_mtim.tv_nsec);
  }
  if (error)
    log::Warning("The data folder {} could not be read through: {}", mount_, error.message());
  return digest.value();
}

}  // namespace eng
