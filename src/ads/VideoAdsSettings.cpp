/*
 * Reads the ad settings from a JSON resource into a struct, all or nothing. Load fetches the text
 * and hands it to FromJson, which parses it and passes each key through Read; the reason for a
 * refusal travels back in `error`. Load logs that reason and falls back to the defaults, so its
 * caller gets a usable value either way.
 */
#include "ads/VideoAdsSettings.h"

#include <type_traits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Storage.h"

namespace orbel {

namespace {

using nlohmann::json;

// A value as it reads in the file, for messages. Arrays and objects are named, not printed: one
// nested deep enough would take the printer's recursion down with it.
std::string Shown(const json& value) {
  if (value.is_structured())
    return std::string("an ") + value.type_name();
  return value.dump();
}

template <class T>
bool Read(const json& object, const char* key, T& out, std::string& error) {
  auto it = object.find(key);
  // An absent key counts as success and leaves `out` alone, so the field keeps the default it was
  // built with.
  if (it == object.end())
    return true;
  // Any T other than bool is taken for a string, so a field of a third type needs its own case
  // here. Nothing is converted: 1 or "true" is refused for a bool, and so is null.
  const bool fits = std::is_same_v<T, bool> ? it->is_boolean() : it->is_string();
  if (!fits) {
    error = fmt::format("\"{}\": expected {}, got {}", key,
                        std::is_same_v<T, bool> ? "true or false" : "a string", Shown(*it));
    return false;
  }
  out = it->get<T>();
  return true;
}

}  // namespace

std::optional<VideoAdsSettings> VideoAdsSettings::FromJson(std::string_view text,
                                                           std::string& error) {
  json object;
  try {
    object = json::parse(text);
  } catch (const json::exception& e) {
    // The parser's own message says where (for a syntax error) and what went wrong.
    error = e.what();
    return std::nullopt;
  }
  // Text such as `[]` or `3` is valid JSON, but find() on it reports every key as absent, so
  // without this check it would pass as a file of defaults.
  if (!object.is_object()) {
    error = fmt::format("expected a JSON object at the top level, got {}", object.type_name());
    return std::nullopt;
  }
  VideoAdsSettings s;
  if (!Read(object, "iosGameId", s.iosGameId, error) ||
      !Read(object, "androidGameId", s.androidGameId, error) ||
      !Read(object, "enableTestMode", s.enableTestMode, error) ||
      !Read(object, "showInfoLogs", s.showInfoLogs, error) ||
      !Read(object, "showDebugLogs", s.showDebugLogs, error) ||
      !Read(object, "showWarningLogs", s.showWarningLogs, error) ||
      !Read(object, "showErrorLogs", s.showErrorLogs, error))
    return std::nullopt;
  return s;
}

VideoAdsSettings VideoAdsSettings::Load(eng::Storage& storage) {
  // An absent file is normal and stays out of the log; one that exists but is unreadable or
  // refused is logged below.
  if (!storage.Exists(kResourcePath))
    return {};
  const auto resolved = storage.Resolve(kResourcePath);
  const std::string shownPath = resolved ? resolved->string() : std::string(kResourcePath);
  std::string error;
  std::optional<VideoAdsSettings> settings;
  if (std::optional<std::string> text = storage.ReadText(kResourcePath))
    settings = FromJson(*text, error);
  else
    error = "could not be read: " + storage.lastError();
  if (!settings) {
    eng::log::Error("Video ad settings {}: {}; using the defaults", shownPath, error);
    return {};
  }
  return *settings;
}

}  // namespace orbel
