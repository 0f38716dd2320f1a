#pragma once

#include <memory>

#include "engine/net/HttpRequest.h"

namespace eng {

/// One download on its way, as the build's network back end runs it: libcurl on a worker thread
/// on the desktop (curl/), the browser's fetch in the web build (fetch/). `HttpDownloader` does
/// the bookkeeping around it (ids, callbacks on the frame thread, owners, offline runs) and asks
/// it only these few things from the frame thread.
class HttpTransfer {
 public:
  /// Starts `request`, whose address `HttpDownloader::IsAllowedUrl` has passed. Defined by the
  /// back end the build compiles in.
  static std::unique_ptr<HttpTransfer> Start(const HttpRequest& request);

  /// Stops the transfer if it still runs; once it returns, the back end no longer touches this
  /// object.
  virtual ~HttpTransfer() = default;

  /// True once the answer (or the failure) is in.
  virtual bool finished() const = 0;
  /// The answer; call once, after `finished` reads true.
  virtual HttpResponse TakeResponse() = 0;
  /// Asks the transfer to stop early; it then finishes soon, with nothing worth reading.
  virtual void Cancel() = 0;
};

}  // namespace eng
