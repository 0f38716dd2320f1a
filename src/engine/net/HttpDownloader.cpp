#include "engine/net/HttpDownloader.h"

#include <algorithm>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpTransfer.h"

namespace eng {

namespace {

// One engine per program in the game, several in a row in tests: each finds its own.
std::vector<std::pair<Engine*, HttpDownloader*>>& Registry() {
  static std::vector<std::pair<Engine*, HttpDownloader*>> registry;
  return registry;
}

}  // namespace

struct HttpDownloader::Job {
  Id id = 0;
  std::string url;
  Callback done;
  Ref<Component> owner;
  bool owned = false;  // `done` is dropped once `owner` has gone
  bool cancelled = false;
  std::unique_ptr<HttpTransfer> transfer;  // null when the request ended before it began
  HttpResponse response;                   // the answer of a request that never began

  bool finished() const { return !transfer || transfer->finished(); }
};

HttpDownloader& HttpDownloader::For(Engine& engine) {
  for (const auto& [e, downloader] : Registry()) {
    if (e == &engine)
      return *downloader;
  }
  HttpDownloader& added = engine.AddSystem<HttpDownloader>();
  added.engine_ = &engine;
  Registry().emplace_back(&engine, &added);
  return added;
}

HttpDownloader::HttpDownloader() = default;

HttpDownloader::~HttpDownloader() {
  std::erase_if(Registry(), [this](const auto& entry) { return entry.second == this; });
  // All are asked to stop first, so they wind down together rather than one after another.
  for (const std::shared_ptr<Job>& job : jobs_) {
    if (job->transfer)
      job->transfer->Cancel();
  }
  jobs_.clear();
}

bool HttpDownloader::IsAllowedUrl(std::string_view url, std::string* why) {
  auto refuse = [why](std::string reason) {
    if (why != nullptr)
      *why = std::move(reason);
    return false;
  };
  const std::string scheme = Application::SchemeOf(url);
  if (scheme != "http" && scheme != "https")
    return refuse(scheme.empty() ? std::string("an address without a scheme")
                                 : "the scheme \"" + scheme + "\" (only http and https)");
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f)
      return refuse("an address with a space or control character");
  }
  if (url.size() <= scheme.size() + 3 || url.substr(scheme.size(), 3) != "://")
    return refuse("an address without a host");
  return true;
}

HttpDownloader::Id HttpDownloader::Get(HttpRequest request, Callback done) {
  return Start(std::move(request), std::move(done), nullptr, false);
}

HttpDownloader::Id HttpDownloader::Get(Ref<Component> owner, HttpRequest request, Callback done) {
  return Start(std::move(request), std::move(done), std::move(owner), true);
}

HttpDownloader::Id HttpDownloader::Start(HttpRequest request, Callback done, Ref<Component> owner,
                                         bool owned) {
  auto job = std::make_shared<Job>();
  job->id = nextId_++;
  job->done = std::move(done);
  job->owner = std::move(owner);
  job->owned = owned;
  job->url = request.url;

  std::string why;
  if (!IsAllowedUrl(request.url, &why)) {
    // The address itself may carry tokens: the log names only what was wrong with it.
    log::Warning("Download refused: {}", why);
    job->response.error = "refused: " + why;
  } else if (offline_) {
    job->response.error = "offline: downloads are off for this run";
  } else {
    job->transfer = HttpTransfer::Start(request);
  }
  jobs_.push_back(job);
  return job->id;
}

void HttpDownloader::Cancel(Id id) {
  // The job stays listed until its transfer has wound down, so it is never left running.
  for (const std::shared_ptr<Job>& job : jobs_) {
    if (job->id == id && !job->cancelled) {
      job->cancelled = true;
      if (job->transfer)
        job->transfer->Cancel();
    }
  }
}

std::size_t HttpDownloader::pending() const {
  return static_cast<std::size_t>(std::count_if(
      jobs_.begin(), jobs_.end(), [](const std::shared_ptr<Job>& job) { return !job->cancelled; }));
}

void HttpDownloader::Deliver() {
  // Callbacks may start or cancel downloads: take the finished ones out first.
  std::vector<std::shared_ptr<Job>> ready;
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    if ((*it)->finished()) {
      ready.push_back(*it);
      it = jobs_.erase(it);
    } else {
      ++it;
    }
  }
  for (const std::shared_ptr<Job>& job : ready) {
    HttpResponse response =
        job->transfer ? job->transfer->TakeResponse() : std::move(job->response);
    job->transfer.reset();
    // An owner already on its way out (destroyed this frame, gone at its end) has gone too.
    if (job->cancelled || (job->owned && (!job->owner || job->owner->destroyQueued())))
      continue;
    response.url = job->url;
    if (job->done)
      job->done(std::move(response));
  }
}

}  // namespace eng
