#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

#include "engine/net/HttpTransfer.h"

namespace eng {

/// A download through libcurl on a worker thread of its own, the desktop's `HttpTransfer`.
///
/// - Redirects are followed (at most 5) to http or https only, and from an https address to
///   https only.
/// - TLS peers and host names are always verified.
/// - Connect and total time-outs and the size cap come from the request; a body over the cap
///   ends the transfer as it arrives.
/// - Destroying it stops the transfer and joins the worker.
class CurlHttpTransfer final : public HttpTransfer {
 public:
  explicit CurlHttpTransfer(const HttpRequest& request);
  ~CurlHttpTransfer() override;
  CurlHttpTransfer(const CurlHttpTransfer&) = delete;
  CurlHttpTransfer& operator=(const CurlHttpTransfer&) = delete;

  bool finished() const override { return finished_.load(std::memory_order_acquire); }
  HttpResponse TakeResponse() override;
  void Cancel() override { cancelled_.store(true, std::memory_order_relaxed); }

 private:
  void Run();
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);

  HttpRequest request_;
  HttpResponse response_;  // written by the worker before `finished_`, read after it
  bool overCap_ = false;   // worker-side
  std::atomic<bool> finished_{false};
  std::atomic<bool> cancelled_{false};
  std::thread worker_;  // last: it starts once everything it reads is made
};

}  // namespace eng
