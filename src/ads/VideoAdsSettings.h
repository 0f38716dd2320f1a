#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {
class Storage;
}

namespace orbel {

/// The video ad network's settings, kept among the game's resources as "VideoAdsSettings.json"
/// in the data folder, so the game identifiers are set per build and never written into the
/// code. Every key is optional:
///
///   { "iosGameId": "", "androidGameId": "", "enableTestMode": true, "showInfoLogs": false,
///     "showDebugLogs": false, "showWarningLogs": true, "showErrorLogs": true }
struct VideoAdsSettings {
  static constexpr const char* kResourcePath = "VideoAdsSettings.json";
  /// No game identifier is built in: a build sets its own in the resource file.
  static constexpr const char* defaultIosGameId = "";
  static constexpr const char* defaultAndroidGameId = "";

  std::string iosGameId = defaultIosGameId;
  std::string androidGameId = defaultAndroidGameId;
  bool enableTestMode = true;
  bool showInfoLogs = false;
  bool showDebugLogs = false;
  bool showWarningLogs = true;
  bool showErrorLogs = true;

  /// Parses the JSON text above; nullopt with the reason in `error` on a syntax error, a number
  /// too large for a double, or a value of the wrong type.
  static std::optional<VideoAdsSettings> FromJson(std::string_view text, std::string& error);
  /// The resource file's settings; the defaults when it is absent or refused (logged).
  static VideoAdsSettings Load(eng::Storage& storage);
};

}  // namespace orbel
