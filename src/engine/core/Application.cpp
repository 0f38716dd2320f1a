/*
 * Answers questions about the running program and filters web addresses before they leave it.
 * OpenURL takes the scheme from SchemeOf, turns an address down at the first check that fails, and
 * hands one that passes to the installed opener, which starts out as a function that just logs.
 */
#include "engine/core/Application.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"

namespace eng {

Application::Application(const EngineConfig& config)
    : identifier_(config.appId),
      persistentDataPath_(config.dataDir.empty() ? Storage::DefaultDataDir(config.appId)
                                                 : Storage(config.dataDir).dataDir()),
      opener_(&Application::HeadlessOpener) {}

const char* Application::platformName() {
#if defined(__EMSCRIPTEN__)
  return "Web";
#elif defined(_WIN32)
  return "Windows";
#elif defined(__APPLE__)
  return "macOS";
#else
  return "Linux";
#endif
}

std::string Application::SchemeOf(std::string_view url) {
  // scheme = letter *( letter / digit / "+" / "-" / "." ) ":"
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0)
    return {};
  std::string scheme;
  // One bad character before the colon makes the whole scheme invalid: "my page:1" gives an empty
  // string, and so does "1a:x", which starts with a digit.
  for (size_t i = 0; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    const bool valid = std::isalpha(c) != 0 ||
                       (i > 0 && (std::isdigit(c) != 0 || c == '+' || c == '-' || c == '.'));
    if (!valid)
      return {};
    scheme += static_cast<char>(std::tolower(c));
  }
  return scheme;
}

bool Application::OpenURL(const std::string& url) {
  if (url.empty()) {
    log::Warning("Open URL refused: the address is empty");
    return false;
  }
  const std::string scheme = SchemeOf(url);
  if (scheme.empty()) {
    log::Warning("Open URL refused: '{}' has no scheme (only http and https are opened)", url);
    return false;
  }
  if (scheme != "http" && scheme != "https") {
    log::Warning("Open URL refused: the scheme '{}' is not allowed (only http and https)", scheme);
    return false;
  }
  if (url.compare(scheme.size(), 3, "://") != 0) {
    log::Warning("Open URL refused: '{}' is not a {}:// address", url, scheme);
    return false;
  }
  for (const char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) {
      log::Warning("Open URL refused: the address contains a control character");
      return false;
    }
  }
  // Stored before the call, so an opener that reads lastOpenedUrl() finds this address; a refused
  // address leaves the earlier one in place.
  lastOpenedUrl_ = url;
  opener_(url);
  return true;
}

void Application::SetUrlOpener(UrlOpener opener) {
  opener_ = opener ? std::move(opener) : UrlOpener(&Application::HeadlessOpener);
}

void Application::HeadlessOpener(const std::string& url) {
  log::Info("Open URL: {}", url);
}

}  // namespace eng
