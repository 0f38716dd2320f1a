#pragma once

#include "engine/net/HttpTransfer.h"

struct emscripten_fetch_t;

namespace eng {

/// A download through the browser (emscripten's fetch, an XMLHttpRequest underneath), the web
/// build's `HttpTransfer`. No thread: the browser calls back between frames, and the callbacks
/// only store the result for `HttpDownloader::Deliver` to hand on.
///
/// - The browser follows redirects and checks TLS itself; a page served over https cannot
///   fetch from plain http (mixed content), and other sites answer only if they allow the game's
///   origin (CORS). Such refusals, like a failed connection, read "network error".
/// - `timeoutMs` bounds the whole transfer; the browser has no separate connect time-out.
/// - The size cap is checked as the body arrives (its announced and its received length) and
///   on the whole body.
/// - The browser cannot be made to drop a request it is running: a cancelled or destroyed
///   transfer lets it run out (at most its time-out) and frees it then, never touching this
///   object again.
class FetchHttpTransfer final : public HttpTransfer {
 public:
  explicit FetchHttpTransfer(const HttpRequest& request);
  ~FetchHttpTransfer() override;
  FetchHttpTransfer(const FetchHttpTransfer&) = delete;
  FetchHttpTransfer& operator=(const FetchHttpTransfer&) = delete;

  bool finished() const override { return finished_; }
  HttpResponse TakeResponse() override;
  void Cancel() override;

 private:
  /// What the fetch's callbacks reach: this transfer while it waits, nothing once it has gone.
  /// Owned by the fetch, which frees it with itself when the browser is done with it.
  struct Link {
    FetchHttpTransfer* transfer = nullptr;
    bool closing = false;
  };

  static void OnSuccess(emscripten_fetch_t* fetch);
  static void OnError(emscripten_fetch_t* fetch);
  static void OnProgress(emscripten_fetch_t* fetch);
  /// Frees `fetch` and its link; the last thing a callback does.
  static void Close(emscripten_fetch_t* fetch);

  void Arrived(const emscripten_fetch_t& fetch);
  void Failed(const emscripten_fetch_t& fetch);
  /// Ends the transfer with `error` now and lets the fetch run out on its own.
  void Abandon(std::string error);

  HttpRequest request_;
  HttpResponse response_;
  bool finished_ = false;
  Link* link_ = nullptr;
  double startedAt_ = 0.0;  // [ms] on the page's clock
};

}  // namespace eng
