#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

/// One download: where from and how long and how much it may take.
struct HttpRequest {
  /// An http:// or https:// address; anything else is refused.
  std::string url;
  /// [milliseconds, > 0] longest wait for the connection (name lookup and TLS included). The
  /// browser has no such limit of its own: there only `timeoutMs` applies.
  long connectTimeoutMs = 5000;
  /// [milliseconds, > 0] longest time for the whole transfer, redirects included.
  long timeoutMs = 15000;
  /// [bytes, > 0] a body larger than this ends the transfer as a failure.
  std::size_t maxBytes = 1024 * 1024;
};

/// What a download ended with. `ok` only for a 2xx answer whose whole body arrived within the
/// limits; otherwise `error` says why and `bytes` is empty.
struct HttpResponse {
  /// The address that was asked for.
  std::string url;
  bool ok = false;
  /// The HTTP status of the last answer, 0 when none arrived.
  long status = 0;
  std::vector<std::uint8_t> bytes;
  /// Empty when `ok`.
  std::string error;

  /// The body as text (bytes as they are).
  std::string text() const { return std::string(bytes.begin(), bytes.end()); }
};

}  // namespace eng
