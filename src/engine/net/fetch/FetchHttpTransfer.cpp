#include "engine/net/fetch/FetchHttpTransfer.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include <fmt/format.h>

namespace eng {

namespace {

/// A response that knows only what was asked for.
HttpResponse Unanswered(const std::string& url) {
  HttpResponse response;
  response.url = url;
  return response;
}

}  // namespace

std::unique_ptr<HttpTransfer> HttpTransfer::Start(const HttpRequest& request) {
  return std::make_unique<FetchHttpTransfer>(request);
}

FetchHttpTransfer::FetchHttpTransfer(const HttpRequest& request)
    : request_(request), response_(Unanswered(request.url)) {
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  // Into memory, straight from the network: never from or into the browser's fetch cache in
  // IndexedDB, which the game does not use.
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
  attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, request.timeoutMs));
  attr.onsuccess = &OnSuccess;
  attr.onerror = &OnError;
  attr.onprogress = &OnProgress;
  link_ = new Link{this};
  attr.userData = link_;
  startedAt_ = emscripten_get_now();
  // The callbacks may already have run when this returns (a request the browser refuses at
  // once), and then the fetch is gone: its pointer is not kept.
  if (emscripten_fetch(&attr, request.url.c_str()) == nullptr) {
    delete link_;  // nothing started, so no callback will free it
    link_ = nullptr;
    response_.error = "could not start a transfer";
    finished_ = true;
  }
}

FetchHttpTransfer::~FetchHttpTransfer() {
  if (link_ != nullptr)
    link_->transfer = nullptr;
}

HttpResponse FetchHttpTransfer::TakeResponse() {
  return std::move(response_);
}

void FetchHttpTransfer::Cancel() {
  if (!finished_)
    Abandon("cancelled");
}

void FetchHttpTransfer::Abandon(std::string error) {
  if (link_ != nullptr)
    link_->transfer = nullptr;
  link_ = nullptr;
  response_.ok = false;
  response_.bytes.clear();
  response_.error = std::move(error);
  finished_ = true;
}

void FetchHttpTransfer::Arrived(const emscripten_fetch_t& fetch) {
  link_ = nullptr;  // the fetch frees the link once this returns
  response_.status = fetch.status;
  if (fetch.numBytes > request_.maxBytes) {
    response_.error = fmt::format("the answer is larger than {} bytes", request_.maxBytes);
  } else {
    const auto* data = reinterpret_cast<const std::uint8_t*>(fetch.data);
    if (data != nullptr)
      response_.bytes.assign(data, data + fetch.numBytes);
    response_.ok = true;
  }
  finished_ = true;
}

void FetchHttpTransfer::Failed(const emscripten_fetch_t& fetch) {
  link_ = nullptr;
  const double elapsed = emscripten_get_now() - startedAt_;
  // An answer that is not 2xx arrives here with its status; a lost connection, a refusal by the
  // browser and the time-out have none.
  if (fetch.status >= 100 && fetch.status <= 999) {
    response_.status = fetch.status;
    response_.error = fmt::format("HTTP {}", fetch.status);
  } else if (elapsed + 1.0 >= static_cast<double>(request_.timeoutMs)) {
    response_.error = fmt::format("timed out (no answer within {} ms)", request_.timeoutMs);
  } else {
    response_.error = "network error (no answer, or the browser refused the request)";
  }
  finished_ = true;
}

void FetchHttpTransfer::OnSuccess(emscripten_fetch_t* fetch) {
  auto* link = static_cast<Link*>(fetch->userData);
  if (link->closing)
    return;
  if (link->transfer != nullptr)
    link->transfer->Arrived(*fetch);
  Close(fetch);
}

void FetchHttpTransfer::OnError(emscripten_fetch_t* fetch) {
  auto* link = static_cast<Link*>(fetch->userData);
  if (link->closing)
    return;  // the close below reports an unfinished fetch as failed once more
  if (link->transfer != nullptr)
    link->transfer->Failed(*fetch);
  Close(fetch);
}

void FetchHttpTransfer::OnProgress(emscripten_fetch_t* fetch) {
  auto* link = static_cast<Link*>(fetch->userData);
  if (link->closing || link->transfer == nullptr)
    return;
  // Without a stream of its own, the fetch says how much has come (`dataOffset`) and how much the
  // server announced (`totalBytes`, 0 when it did not say).
  const std::uint64_t cap = link->transfer->request_.maxBytes;
  if (fetch->dataOffset + fetch->numBytes > cap || fetch->totalBytes > cap) {
    link->transfer->Abandon(fmt::format("the answer is larger than {} bytes", cap));
  }
}

void FetchHttpTransfer::Close(emscripten_fetch_t* fetch) {
  auto* link = static_cast<Link*>(fetch->userData);
  link->closing = true;
  emscripten_fetch_close(fetch);
  delete link;
}

}  // namespace eng
