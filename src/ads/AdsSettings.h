#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"

namespace eng {
struct HttpResponse;
}

namespace orbel {

/// The advertising configuration that can change without a release: per-scene switches for the
/// top banner and for an interstitial on scene load, ad unit identifiers, provider chances and
/// the cross-promotion link and image version. It comes as a small XML document of "META"
/// elements from the settings server; the last good download is kept in the data folder and
/// used when a download fails, and the per-scene switches are mirrored in the preferences.
/// Every value is kept as text and read through `GetValue` with the caller's default.
class AdsSettings : public eng::Component, public eng::Inspectable {
 public:
  using Map = std::map<std::string, std::string>;

  /// The local copy of the last downloaded document, under the data folder.
  static constexpr const char* kLocalPath = "/Files/AdsSettings.xml";
  static constexpr const char* kLocalFolder = "/Files";
  static constexpr const char* kFirstLaunchKey = "AdsControllerFirstLaunch";
  static constexpr const char* kShowAdsPrefix = "Ads.showAds";
  static constexpr const char* kShowTopBannerPrefix = "Ads.showTopBanner";

  /// A settings document has been applied; the facade starts its providers once it is set.
  /// Only this component sets it.
  bool ready = false;
  /// Per scene build index: show an interstitial when that scene loads.
  std::vector<bool> showAds;
  /// Per scene build index: show the top banner in that scene.
  std::vector<bool> showTopBanner;
  /// Master switch for interstitials on scene load.
  bool showAdsOnLoad = true;
  /// Every key and value of the applied document, plus the derived ones.
  Map settings;
  /// Address of the settings document on the server; the application's identifier and
  /// "&market=android" are appended. Empty: only the local copy is used.
  std::string adsSettingsURL;
  /// Cross-promotion image version of the previously stored document (-1: none).
  std::int32_t imageVer = -1;

  /// Start loading when the component first runs (`Load`). The scene that carries the facade's
  /// settings turns it on; off, something else calls `Load` or applies a document.
  bool loadOnStart = false;
  /// [seconds, > 0] longest wait for the settings server to answer.
  float connectTimeout = 5.0f;
  /// [seconds, > 0] longest time for the whole download; well inside the facade's wait.
  float downloadTimeout = 10.0f;
  /// [bytes] a larger settings document is refused.
  std::int32_t maxDocumentBytes = 64 * 1024;

  /// The value under `key` read as T (bool, int, float or string), or `defaultVal` when the key
  /// is missing, the text does not parse as T, or T is another type. A bool is an integer equal
  /// to 1.
  template <class T>
  T GetValue(const std::string& key, T defaultVal) const;
  std::string GetValue(const std::string& key, const char* defaultVal) const {
    return GetValue(key, std::string(defaultVal));
  }

  /// `showTopBanner[level]` for a listed scene, else true.
  bool ShouldShowTopBanner(int level) const;
  /// False while `showAdsOnLoad` is off; else `showAds[level]` for a listed scene, else true.
  bool ShouldShowInterstitial(int level) const;
  void AddSetting(const std::string& key, const std::string& val);

  /// Applies a settings document. `source` names it in error lines (a file, a download).
  void ApplySettings(const std::string& text, const std::string& source = "settings document");
  /// The entries of a document: each non-empty child element of every "META" element, local
  /// name to text. A document that is not XML, or that has a key twice, gives an empty map
  /// (see `ParseMetaChecked`).
  static Map ParseMeta(const std::string& text);
  /// Like `ParseMeta`, but a document that is not XML or has a key twice gives nothing and
  /// `error` says what was wrong.
  static std::optional<Map> ParseMetaChecked(const std::string& text, std::string* error);

  /// Restores the switches if this is not the first launch, then downloads the document (when
  /// an address is set) or applies the local copy.
  void Load();
  /// Starts the download of the document; without a usable address applies the local copy.
  void LoadRemoteSettings();
  /// The address `LoadRemoteSettings` downloads: `adsSettingsURL`, the application's identifier
  /// (percent-encoded) and "&market=android".
  std::string RemoteSettingsAddress() const;
  /// A download ended well: the document replaces the local copy and is applied. One that does
  /// not read as a settings document (not XML, a key twice, or no entry in any META element,
  /// like a server's error page sent as a success) keeps the local copy and applies it, as a
  /// failed download does.
  void DownloadFinished(const eng::HttpResponse& request);
  /// A download failed: the local copy is applied.
  void DownloadError(const eng::HttpResponse& request);
  /// Applies the local copy, or an empty document when there is none.
  void LoadLocalSettings();

  /// Mirrors the per-scene lists to the preferences ("Ads.showAds0", "Ads.showTopBanner0", ...).
  void StorePrefs();
  /// Reads the per-scene lists back from the preferences (missing entries read as true). The
  /// lists keep their lengths.
  void RestorePrefs();
  void StoreBool(const std::string& key, bool b);
  bool RestoreBool(const std::string& key);

  void Inspect(eng::FieldSink& sink) const override;

  /// The query tail the servers expect after an address: the application's identifier,
  /// percent-encoded so it cannot change the query, then "&market=android".
  static std::string MarketQuery(const std::string& identifier);

  /// Parsers used by `GetValue`: the whole text (surrounding white space allowed) must be the
  /// number.
  static std::optional<int> ParseInt(std::string_view text);
  static std::optional<float> ParseFloat(std::string_view text);

 protected:
  /// Nothing has been applied to a new component, whatever the scene set.
  void Awake() override;
  void Start() override;

 private:
  void ApplyList(const std::string& key, std::vector<bool>& list, Map& m);
};

template <class T>
T AdsSettings::GetValue(const std::string& key, T defaultVal) const {
  const auto it = settings.find(key);
  if (it == settings.end())
    return defaultVal;
  const std::string& s = it->second;
  if constexpr (std::is_same_v<T, bool>) {
    const std::optional<int> v = ParseInt(s);
    return v ? *v == 1 : defaultVal;
  } else if constexpr (std::is_same_v<T, int>) {
    return ParseInt(s).value_or(defaultVal);
  } else if constexpr (std::is_same_v<T, float>) {
    return ParseFloat(s).value_or(defaultVal);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return s;
  } else {
    return defaultVal;
  }
}

}  // namespace orbel
