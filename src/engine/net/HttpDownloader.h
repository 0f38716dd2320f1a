#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/net/HttpRequest.h"

namespace eng {

class Component;
class Engine;

/// Downloads over HTTP(S) without ever holding up the frame: each transfer runs beside the game
/// (`HttpTransfer`: libcurl on a worker thread on the desktop, the browser's fetch on the web)
/// and its result is handed to the caller's callback on the frame thread, at the start of a
/// later frame (`BeginFrame`), never from inside `Get`. Every request ends in exactly one
/// callback, success or failure, unless it is cancelled or its owner has gone.
///
/// - Only http and https; other schemes are refused with a warning and end in the error path.
/// - Time-outs and the size cap come from the request.
/// - When the downloader goes (engine shutdown), running transfers are stopped.
class HttpDownloader : public EngineSystem {
 public:
  using Callback = std::function<void(HttpResponse response)>;
  using Id = std::uint64_t;

  /// The engine's downloader, added to its systems on first use. Call it from component code
  /// (Awake, Start, Update, sequences), not from inside another system's hook.
  static HttpDownloader& For(Engine& engine);

  HttpDownloader();
  ~HttpDownloader() override;
  HttpDownloader(const HttpDownloader&) = delete;
  HttpDownloader& operator=(const HttpDownloader&) = delete;

  /// Starts a download; `done` runs on the frame thread when it ends. Returns its id.
  Id Get(HttpRequest request, Callback done);
  /// The same, but `done` is dropped when `owner` has been destroyed by then (or is queued to
  /// be, at the end of the frame).
  Id Get(Ref<Component> owner, HttpRequest request, Callback done);
  /// Stops a download; its callback will not run. Unknown ids are ignored.
  void Cancel(Id id);
  /// Downloads started and not yet delivered.
  std::size_t pending() const;

  /// No network: every download fails at once (delivered at the next frame, as any failure),
  /// so a run whose outcome must not hang on a network's timing (replays, the bot, soak runs)
  /// is the same on every machine.
  void SetOffline(bool offline) { offline_ = offline; }
  bool offline() const { return offline_; }

  /// Hands finished downloads to their callbacks now; `BeginFrame` calls it every frame.
  void Deliver();
  void BeginFrame() override { Deliver(); }

  /// Whether `url` may be downloaded: an http or https address without spaces or control
  /// characters. When not, `why` (if given) says why.
  static bool IsAllowedUrl(std::string_view url, std::string* why = nullptr);

 private:
  struct Job;

  Id Start(HttpRequest request, Callback done, Ref<Component> owner, bool owned);

  std::vector<std::shared_ptr<Job>> jobs_;
  Id nextId_ = 1;
  Engine* engine_ = nullptr;  // set by For(), to forget the registration on the way out
  bool offline_ = false;
};

}  // namespace eng
