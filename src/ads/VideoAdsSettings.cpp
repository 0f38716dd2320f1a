#include "ads/VideoAdsSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Storage.h"

namespace orbel {

namespace {

using nlohmann::json;

template <class T>
bool Read(const json& object, const char* key, T& out, std::string& error) {
  auto it = object.find(key);
  if (it == object.end())
    return true;
  const bool fits = std::is_same_v<T, bool> ? it->is_boolean() : it->is_string();
  if (!fits) {
    error = std::string("\"") + key + "\": expected " +
            (std::is_same_v<T, bool> ? "true or false" : "a string") + ", got " + it->dump();
    return false;
  }
  out = it->get<T>();
  return true;
}

}  // namespace

std::optional<VideoAdsSettings> VideoAdsSettings::FromJson(std::string_view text,
                                                           std::string& error) {
  json object = json::parse(text, nullptr, false);
  if (object.is_discarded() || !object.is_object()) {
    error = "expected a JSON object";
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
  if (!storage.Exists(kResourcePath))
    return {};
  std::string error;
  std::optional<VideoAdsSettings> settings;
  if (std::optional<std::string> text = storage.ReadText(kResourcePath))
    settings = FromJson(*text, error);
  else
    error = "could not be read: " + storage.lastError();
  if (!settings) {
    eng::log::Error("{}: {}; using the defaults", kResourcePath, error);
    return {};
  }
  return *settings;
}

}  // namespace orbel
