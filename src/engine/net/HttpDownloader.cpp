#include "engine/net/HttpDownloader.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr long kMaxRedirects = 5;

// One engine per program in the game, several in a row in tests: each finds its own.
std::vector<std::pair<Engine*, HttpDownloader*>>& Registry() {
  static std::vector<std::pair<Engine*, HttpDownloader*>> registry;
  return registry;
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct HttpDownloader::Job {
  Id id = 0;
  HttpRequest request;
  Callback done;
  Ref<Component> owner;
  bool owned = false;  // `done` is dropped once `owner` has gone

  std::thread worker;
  std::atomic<bool> finished{false};
  std::atomic<bool> cancelled{false};
  HttpResponse response;  // written by the worker before `finished`, read after it

  // Worker-side transfer state.
  bool overCap = false;

  void Run();
  static size_t OnBody(char* data, size_t size, size_t count, void* user);
  static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
};

size_t HttpDownloader::Job::OnBody(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<Job*>(user);
  const size_t n = size * count;
  std::vector<std::uint8_t>& body = job->response.bytes;
  if (body.size() + n > job->request.maxBytes) {
    job->overCap = true;
    return 0;  // curl ends the transfer with a write error
  }
  body.insert(body.end(), reinterpret_cast<const std::uint8_t*>(data),
              reinterpret_cast<const std::uint8_t*>(data) + n);
  return n;
}

int HttpDownloader::Job::OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* job = static_cast<Job*>(user);
  return job->cancelled.load(std::memory_order_relaxed) ? 1 : 0;
}

void HttpDownloader::Job::Run() {
  HttpResponse& out = response;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    out.error = "could not start a transfer";
    finished.store(true, std::memory_order_release);
    return;
  }
  char errorText[CURL_ERROR_SIZE] = {};
  const bool secure = Application::SchemeOf(request.url) == "https";
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, request.connectTimeoutMs));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, std::max(1L, request.timeoutMs));
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // required off the main thread
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Orbel");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);

  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  out.status = status;
  if (overCap || code == CURLE_FILESIZE_EXCEEDED) {
    out.error = fmt::format("the answer is larger than {} bytes", request.maxBytes);
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    out.error = fmt::format("timed out ({})", errorText[0] != '\0' ? errorText : "no answer");
  } else if (code != CURLE_OK) {
    out.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
  } else if (status < 200 || status > 299) {
    out.error = fmt::format("HTTP {}", status);
  } else {
    out.ok = true;
  }
  if (!out.ok)
    out.bytes.clear();
  curl_easy_cleanup(curl);
  finished.store(true, std::memory_order_release);
}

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

HttpDownloader::HttpDownloader() {
  GlobalInit();
}

HttpDownloader::~HttpDownloader() {
  std::erase_if(Registry(), [this](const auto& entry) { return entry.second == this; });
  for (const std::shared_ptr<Job>& job : jobs_)
    job->cancelled.store(true);
  for (const std::shared_ptr<Job>& job : jobs_) {
    if (job->worker.joinable())
      job->worker.join();
  }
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
  job->response.url = request.url;
  job->request = std::move(request);

  std::string why;
  if (!IsAllowedUrl(job->request.url, &why)) {
    // The address itself may carry tokens: the log names only what was wrong with it.
    log::Warning("Download refused: {}", why);
    job->response.error = "refused: " + why;
    job->finished.store(true);
  } else if (offline_) {
    job->response.error = "offline: downloads are off for this run";
    job->finished.store(true);
  } else {
    Job* raw = job.get();
    job->worker = std::thread([raw] { raw->Run(); });
  }
  jobs_.push_back(job);
  return job->id;
}

void HttpDownloader::Cancel(Id id) {
  // The job stays listed until its worker has ended, so it is joined, never left running.
  for (const std::shared_ptr<Job>& job : jobs_) {
    if (job->id == id)
      job->cancelled.store(true);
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
    if ((*it)->finished.load(std::memory_order_acquire)) {
      ready.push_back(*it);
      it = jobs_.erase(it);
    } else {
      ++it;
    }
  }
  for (const std::shared_ptr<Job>& job : ready) {
    if (job->worker.joinable())
      job->worker.join();
    if (job->cancelled || (job->owned && !job->owner))
      continue;
    if (job->done)
      job->done(std::move(job->response));
  }
}

}  // namespace eng
