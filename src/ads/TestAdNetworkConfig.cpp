/*
 * Turns JSON text into a checked config for the simulated ad networks. LoadTestAdNetworkConfig
 * finds and reads the file, then passes its text to FromJson, which starts from the default values
 * and overwrites a field only when its key is present and valid. The first bad value ends the
 * parse with one message in `error`, and the half-filled config is discarded. Unknown keys only
 * collect warnings, which the loader logs with the file's path.
 */
#include "ads/TestAdNetworkConfig.h"

#include <initializer_list>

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
  // Only arrays and objects are structured, so "an" fits both type names. Scalars are dumped as
  // JSON, so a string keeps its quotes in the message.
  if (value.is_structured())
    return std::string("an ") + value.type_name();
  return value.dump();
}

// Reads `key` of `object` into `out` when present. A value that is not a number in
// [low, high] fails with `expected` in the message.
bool ReadNumber(const json& object, const char* key, const std::string& shownKey, double low,
                double high, const char* expected, float& out, std::string& error) {
  // A missing key is a success that leaves `out` alone, which is how defaults survive.
  auto it = object.find(key);
  if (it == object.end())
    return true;
  // The type test must come first, because get<double>() throws on a value that is not a number.
  // For fillRate.banner, 0 and 1 both pass, while 1.5 fails with: "fillRate.banner": expected a
  // number from 0 to 1, got 1.5.
  if (!it->is_number() || it->get<double>() < low || it->get<double>() > high) {
    error = fmt::format("\"{}\": expected {}, got {}", shownKey, expected, Shown(*it));
    return false;
  }
  out = static_cast<float>(it->get<double>());
  return true;
}

bool ReadBool(const json& object, const char* key, bool& out, std::string& error) {
  auto it = object.find(key);
  if (it == object.end())
    return true;
  // No conversion is attempted: 1 and "true" are both refused.
  if (!it->is_boolean()) {
    error = fmt::format("\"{}\": expected true or false, got {}", key, Shown(*it));
    return false;
  }
  out = it->get<bool>();
  return true;
}

void WarnUnknownKeys(const json& object, const std::string& prefix,
                     std::initializer_list<const char*> known, std::vector<std::string>* warnings) {
  if (warnings == nullptr)
    return;
  // `prefix` gives the nested path, so a stray "baner" inside fillRate is reported as
  // "fillRate.baner".
  for (const auto& [key, value] : object.items()) {
    bool isKnown = false;
    for (const char* k : known)
      isKnown = isKnown || key == k;
    if (!isKnown)
      warnings->push_back("unknown key \"" + prefix + key + "\" ignored");
  }
}

}  // namespace

float TestAdNetworkConfig::FillRate(AdFormat format) const {
  switch (format) {
    case AdFormat::kBanner:
      return bannerFillRate;
    case AdFormat::kInterstitial:
      return interstitialFillRate;
    case AdFormat::kRewardedVideo:
      return rewardedFillRate;
  }
  // Reached only by a value outside the listed formats; a rate of 0 means that no attempt fills.
  return 0.0f;
}

std::optional<TestAdNetworkConfig> TestAdNetworkConfig::FromJson(
    std::string_view text, std::string& error, std::vector<std::string>* warnings) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    // A syntax error's message says the line, the column and what the parser expected there;
    // others (a number too large for a double) say what the value was.
    error = e.what();
    return std::nullopt;
  }
  // The key lookups below need an object; valid JSON such as [1] or 5 parses but stops here.
  if (!root.is_object()) {
    error = "expected a JSON object at the top level, got " + std::string(root.type_name());
    return std::nullopt;
  }
  // Runs before the values are checked, so the warnings are collected even when a later key makes
  // the parse fail.
  WarnUnknownKeys(root, "",
                  {"networkName", "fillRate", "loadLatency", "displaySeconds",
                   "rewardedVideoCompletes", "debug"},
                  warnings);

  constexpr const char* kRate = "a number from 0 to 1";
  constexpr const char* kSeconds = "a number of seconds, 0 or more";
  // The ceiling for both durations: 1.0e9 seconds is accepted and anything larger is refused.
  constexpr double kNoLimit = 1.0e9;
  TestAdNetworkConfig config;
  if (auto it = root.find("fillRate"); it != root.end()) {
    if (!it->is_object()) {
      error = fmt::format(
          "\"fillRate\": expected an object with \"banner\", \"interstitial\" and "
          "\"rewardedVideo\" rates, got {}",
          Shown(*it));
      return std::nullopt;
    }
    WarnUnknownKeys(*it, "fillRate.", {"banner", "interstitial", "rewardedVideo"}, warnings);
    // The || chain stops at the first failure, so `error` holds the message of that key and is not
    // overwritten by a later one.
    if (!ReadNumber(*it, "banner", "fillRate.banner", 0.0, 1.0, kRate, config.bannerFillRate,
                    error) ||
        !ReadNumber(*it, "interstitial", "fillRate.interstitial", 0.0, 1.0, kRate,
                    config.interstitialFillRate, error) ||
        !ReadNumber(*it, "rewardedVideo", "fillRate.rewardedVideo", 0.0, 1.0, kRate,
                    config.rewardedFillRate, error))
      return std::nullopt;
  }
  if (!ReadNumber(root, "loadLatency", "loadLatency", 0.0, kNoLimit, kSeconds, config.loadLatency,
                  error) ||
      !ReadNumber(root, "displaySeconds", "displaySeconds", 0.0, kNoLimit, kSeconds,
                  config.displaySeconds, error) ||
      !ReadBool(root, "rewardedVideoCompletes", config.rewardedVideoCompletes, error))
    return std::nullopt;
  if (auto it = root.find("networkName"); it != root.end()) {
    // The string test guards get<std::string>(), which throws on other types.
    if (!it->is_string() || it->get<std::string>().empty()) {
      error = fmt::format("\"networkName\": expected a non-empty string, got {}", Shown(*it));
      return std::nullopt;
    }
    config.networkName = it->get<std::string>();
  }
  // `debug` is optional in the config, so it is set only when the key is present; that keeps "not
  // mentioned" distinct from an explicit false.
  if (root.contains("debug")) {
    bool debug = false;
    if (!ReadBool(root, "debug", debug, error))
      return std::nullopt;
    config.debug = debug;
  }
  return config;
}

TestAdNetworkConfigFile LoadTestAdNetworkConfig(eng::Storage& storage, std::string_view path,
                                                std::string_view label) {
  TestAdNetworkConfigFile result;
  // Both fields stay empty here, which lets a caller tell an absent file from a broken one, where
  // `error` is set.
  if (!storage.Exists(path))
    return result;
  const auto resolved = storage.Resolve(path);
  const std::string shownPath = resolved ? resolved->string() : std::string(path);
  std::string error;
  std::vector<std::string> warnings;
  if (std::optional<std::string> text = storage.ReadText(path))
    result.config = TestAdNetworkConfig::FromJson(*text, error, &warnings);
  else
    error = "could not be read: " + storage.lastError();
  for (const std::string& warning : warnings)
    eng::log::Warning("{} config {}: {}", label, shownPath, warning);
  // An unreadable file and a refused one both arrive here with no config and the reason in
  // `error`.
  if (!result.config) {
    result.error = shownPath + ": " + error;
    eng::log::Error("{} config {}; using the defaults", label, result.error);
  }
  return result;
}

}  // namespace orbel
