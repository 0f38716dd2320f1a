/*
 * Runs one download to its end on a worker thread and leaves the outcome in a response for the
 * starting thread. Constructing the transfer starts the thread, which blocks inside libcurl; curl
 * calls back on that same thread to store body pieces and to ask whether to stop. The response
 * belongs to the worker until `finished_` is stored, so a reader must see `finished` true before
 * taking it.
 */
#include "engine/net/curl/CurlHttpTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Application.h"

namespace eng {

namespace {

constexpr long kMaxRedirects = 5;

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Curl calls this again and again during a transfer, and a non-zero return makes it abort. Relaxed
// order is enough because the flag carries no other data with it.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancelled = static_cast<const std::atomic<bool>*>(user);
  return cancelled->load(std::memory_order_relaxed) ? 1 : 0;
}

/// A response that knows only what was asked for.
HttpResponse Unanswered(const std::string& url) {
  HttpResponse response;
  response.url = url;
  return response;
}

}  // namespace

std::unique_ptr<HttpTransfer> HttpTransfer::Start(const HttpRequest& request) {
  // libcurl's global set-up is made once, from the thread that starts transfers.
  GlobalInit();
  return std::make_unique<CurlHttpTransfer>(request);
}

CurlHttpTransfer::CurlHttpTransfer(const HttpRequest& request)
    : request_(request), response_(Unanswered(request.url)), worker_([this] { Run(); }) {}

CurlHttpTransfer::~CurlHttpTransfer() {
  // Cancelling first keeps the join short; otherwise it could wait out the whole time-out, 15
  // seconds by default.
  Cancel();
  if (worker_.joinable())
    worker_.join();
}

HttpResponse CurlHttpTransfer::TakeResponse() {
  return std::move(response_);
}

std::size_t CurlHttpTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<CurlHttpTransfer*>(user);
  const std::size_t n = size * count;
  std::vector<std::uint8_t>& body = transfer->response_.bytes;
  // Checked before the append, so the stored body never passes the cap: with a cap of 1000 and 900
  // bytes held, a piece of 100 still fits and one of 101 is refused whole.
  if (body.size() + n > transfer->request_.maxBytes) {
    transfer->overCap_ = true;
    return 0;  // curl ends the transfer with a write error
  }
  body.insert(body.end(), reinterpret_cast<const std::uint8_t*>(data),
              reinterpret_cast<const std::uint8_t*>(data) + n);
  return n;
}

void CurlHttpTransfer::Run() {
  HttpResponse& out = response_;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    out.error = "could not start a transfer";
    // An early exit must set the flag too, or whoever polls `finished` would wait forever.
    finished_.store(true, std::memory_order_release);
    return;
  }
  char errorText[CURL_ERROR_SIZE] = {};
  const bool secure = Application::SchemeOf(request_.url) == "https";
  curl_easy_setopt(curl, CURLOPT_URL, request_.url.c_str());
  // A transfer that starts on https may not be redirected down to http, while one that starts on
  // http may move up.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Zero would not mean "at once" to curl but its own default here and no limit at all for the
  // total time, hence the floor of 1 ms.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, request_.connectTimeoutMs));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, std::max(1L, request_.timeoutMs));
  // Catches an announced length over the cap before the body is read; `OnBody` covers answers that
  // announce none.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request_.maxBytes));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // required off the main thread
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Orbel");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
  // Progress calls are off by default, and without them `Cancel` would go unnoticed.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancelled_);

  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  out.status = status;
  // The cap comes first because a refusal in `OnBody` surfaces as a plain write error, which the
  // general branch would report less clearly.
  if (overCap_ || code == CURLE_FILESIZE_EXCEEDED) {
    out.error = fmt::format("the answer is larger than {} bytes", request_.maxBytes);
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    out.error = fmt::format("timed out ({})", errorText[0] != '\0' ? errorText : "no answer");
  } else if (code != CURLE_OK) {
    out.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
  } else if (status < 200 || status > 299) {
    out.error = fmt::format("HTTP {}", status);
  } else {
    out.ok = true;
  }
  // A cut-off body or the page sent with an HTTP error may have been collected by now.
  if (!out.ok)
    out.bytes.clear();
  curl_easy_cleanup(curl);
  // Must stay the last step: the release store publishes everything written to the response before
  // it.
  finished_.store(true, std::memory_order_release);
}

}  // namespace eng
