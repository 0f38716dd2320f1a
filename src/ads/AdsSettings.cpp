/*
 * Loads the advert switches and free-form settings from an XML document, downloaded or stored
 * locally. Load first restores the switches saved by an earlier run, then fetches the document; a
 * failed or unusable download falls back to the local copy. Each path ends in ApplySettings, which
 * rebuilds the settings map, updates the two per-level lists, saves them to the preferences and
 * sets ready, even when the document was missing or broken. The adverts facade waits for that
 * flag, so a new loading path must end there too.
 */
#include "ads/AdsSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <utility>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "ads/AdsController.h"
#include "engine/core/Application.h"
#include "engine/core/DecimalText.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Storage.h"
#include "engine/net/HttpDownloader.h"

namespace orbel {

namespace {

std::vector<int> AsInts(const std::vector<bool>& flags) {
  return std::vector<int>(flags.begin(), flags.end());
}

std::string_view Trim(std::string_view text) {
  // The cast is needed because isspace is undefined for negative values, which a plain char can
  // hold for non-ASCII bytes.
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && space(text.back()))
    text.remove_suffix(1);
  return text;
}

// Everything but the unreserved characters, so the identifier cannot change the query.
std::string PercentEncode(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Works byte by byte on unsigned values, so a multi-byte UTF-8 character becomes several
    // escapes. For example, "a b&c" becomes "a%20b%26c".
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) != 0 || c == '-' || c == '.' || c == '_' || c == '~')
      out += c;
    else
      out += fmt::format("%{:02X}", static_cast<unsigned>(u));
  }
  return out;
}

// Drops a namespace prefix, up to the first colon: "g:SHOWADS" gives "SHOWADS", and a name without
// a colon stays whole.
std::string LocalName(const char* qualified) {
  const std::string_view name(qualified);
  const size_t colon = name.find(':');
  return std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
}

// The node after `node` in document order within `root`'s subtree, or a null node at its end.
// A walk by the tree's own links needs no stack: a settings file nested thousands deep (a bad
// or hostile download) cannot overflow it.
pugi::xml_node NextInTree(pugi::xml_node node, const pugi::xml_node& root) {
  if (node.first_child())
    return node.first_child();
  // Climbs until some ancestor has a next sibling. Stopping at root keeps the walk from leaking
  // into the nodes that follow the subtree; a childless root ends it at once.
  while (node && node != root) {
    if (node.next_sibling())
      return node.next_sibling();
    node = node.parent();
  }
  return {};
}

// All the text inside a node, in document order.
std::string InnerText(const pugi::xml_node& node) {
  std::string text;
  // Text of nested elements is joined in without separators, so "a" followed by a child holding
  // "b" gives "ab".
  for (pugi::xml_node n = NextInTree(node, node); n; n = NextInTree(n, node)) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
      text += n.value();
  }
  return text;
}

// Every META element under `node`, in document order.
void CollectMeta(const pugi::xml_node& node, std::vector<pugi::xml_node>& out) {
  // The match is exact: lower-case or prefixed names don't count, while a META at any depth does.
  for (pugi::xml_node n = NextInTree(node, node); n; n = NextInTree(n, node)) {
    if (n.type() == pugi::node_element && std::string_view(n.name()) == "META")
      out.push_back(n);
  }
}

bool DebugLogs() {
  return AdsController::debugLogs;
}

}  // namespace

// Accepts a whole number with blanks around it and nothing else: " +12 " gives 12, while "12a", an
// empty text or a number too large for int gives no value.
std::optional<int> AdsSettings::ParseInt(std::string_view text) {
  text = Trim(text);
  // from_chars reads a minus sign but refuses a plus, so the plus is taken off first.
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

std::optional<float> AdsSettings::ParseFloat(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  // Infinity and NaN make no sense as a chance or a tuning value, and are refused.
  return eng::ParseDecimalFloat(text);
}

// Only the identifier is encoded; the ampersand after it has to stay a real separator.
std::string AdsSettings::MarketQuery(const std::string& identifier) {
  return PercentEncode(identifier) + "&market=android";
}

void AdsSettings::Awake() {
  ready = false;
}

void AdsSettings::Start() {
  if (loadOnStart)
    Load();
}

// Levels outside the list, negative ones included, count as on, so a scene the settings don't
// mention still gets its banner.
bool AdsSettings::ShouldShowTopBanner(int level) const {
  if (level >= 0 && static_cast<std::size_t>(level) < showTopBanner.size())
    return showTopBanner[static_cast<std::size_t>(level)];
  return true;
}

bool AdsSettings::ShouldShowInterstitial(int level) const {
  // The overall switch comes first: when it is off, neither the list nor the default below can
  // turn an interstitial on.
  if (!showAdsOnLoad)
    return false;
  if (level >= 0 && static_cast<std::size_t>(level) < showAds.size())
    return showAds[static_cast<std::size_t>(level)];
  return true;
}

void AdsSettings::AddSetting(const std::string& key, const std::string& val) {
  settings[key] = val;
}

// Gathers the child elements of all META elements into one map. No value means the text isn't XML
// or a key repeats, with the reason in error if the caller gave one. An empty map is still a
// success and means no usable entries, which DownloadFinished treats differently from the other
// callers.
std::optional<AdsSettings::Map> AdsSettings::ParseMetaChecked(const std::string& text,
                                                              std::string* error) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed || !doc.document_element()) {
    eng::log::Info("[ParseMeta] XML empty");
    if (error != nullptr) {
      *error = text.empty() ? std::string("the document is empty")
                            : fmt::format("not an XML document ({} at byte {})",
                                          parsed.description(), parsed.offset);
    }
    return std::nullopt;
  }
  std::vector<pugi::xml_node> metas;
  CollectMeta(doc, metas);
  Map m;
  for (const pugi::xml_node& meta : metas) {
    for (pugi::xml_node child = meta.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element)
        continue;
      std::string value = InnerText(child);
      // Empty entries are skipped before the duplicate test, so a key may appear once empty and
      // once filled.
      if (value.empty())
        continue;
      std::string key = LocalName(child.name());
      // Tested across all META elements together, as they share the map; otherwise emplace would
      // silently keep the first value.
      if (m.contains(key)) {
        if (error != nullptr)
          *error = fmt::format("the key \"{}\" appears twice (each key may appear once)", key);
        return std::nullopt;
      }
      m.emplace(std::move(key), std::move(value));
    }
  }
  return m;
}

AdsSettings::Map AdsSettings::ParseMeta(const std::string& text) {
  return ParseMetaChecked(text, nullptr).value_or(Map{});
}

// Turns a comma list into switches and also files each part under a numbered key. "1, 0,1" for
// SHOWADS sets the first three entries to on, off, on and adds SHOWADS0 to SHOWADS2. A longer list
// keeps its remaining entries, and a shorter one grows.
void AdsSettings::ApplyList(const std::string& key, std::vector<bool>& list, Map& m) {
  const auto it = m.find(key);
  if (it == m.end())
    return;
  // Copied, because the blanks are stripped from it while the map entry stays in place until the
  // erase at the end.
  std::string value = it->second;
  std::erase(value, ' ');
  std::vector<std::string> parts;
  size_t from = 0;
  while (true) {
    const size_t comma = value.find(',', from);
    parts.push_back(
        value.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos)
      break;
    from = comma + 1;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    // Only the number 1 means on; 0, 2, a word or the empty part after a trailing comma all mean
    // off.
    const bool on = ParseInt(parts[i]) == 1;
    if (i < list.size())
      list[i] = on;
    else
      list.push_back(on);
    AddSetting(key + std::to_string(i), parts[i]);
  }
  // Removed so that the caller's last loop doesn't add the raw list beside its numbered parts.
  m.erase(it);
}

// Never gives up: a document that can't be parsed is treated as an empty one, the switches keep
// their present values, and ready is still set.
void AdsSettings::ApplySettings(const std::string& text, const std::string& source) {
  settings.clear();
  if (DebugLogs())
    eng::log::Info("Parse meta\n{}", text);

  std::string error;
  std::optional<Map> parsed = ParseMetaChecked(text, &error);
  // Blank text isn't reported, since LoadLocalSettings passes an empty string when there is simply
  // no stored copy.
  if (!parsed && !Trim(text).empty()) {
    // A broken document must not hold the adverts back: report it and go on with defaults.
    eng::log::Error(
        "[AdsSettings] {}: {}; expected an XML document of META elements, using the defaults",
        source, error);
  }
  Map m = parsed ? std::move(*parsed) : Map{};

  if (const auto it = m.find("IMAGEVER"); it != m.end()) {
    // imageVer is the version known before this document: 2 against a document's 3 asks for an
    // image update, 3 against 3 doesn't. An unreadable version counts as 0.
    const int version = ParseInt(it->second).value_or(0);
    AddSetting("UPDATEIMAGE", imageVer < version ? "1" : "0");
  }
  ApplyList("SHOWADS", showAds, m);
  ApplyList("SHOWTOPBANNER", showTopBanner, m);
  // Runs after the derived entries, so a key written out in the document replaces a derived one of
  // the same name.
  for (const auto& [key, value] : m)
    AddSetting(key, value);

  StorePrefs();
  // Tells the next Load that saved switches exist. It follows StorePrefs, and one Save writes
  // both.
  engine().prefs().SetInt(kFirstLaunchKey, 0);
  engine().prefs().Save();
  // Set only once the lists and the map are complete, because the facade hands the settings to its
  // providers as soon as it sees this.
  ready = true;

  if (DebugLogs()) {
    eng::log::Info("AdsSettings ({}) :", settings.size());
    for (const auto& [key, value] : settings)
      eng::log::Info("{} {}", key, value);
  }
}

void AdsSettings::Load() {
  // Restoring comes before the fetch, so the saved switches apply while a download is under way
  // and remain for entries the document leaves out.
  if (engine().prefs().GetInt(kFirstLaunchKey, 1) == 0)
    RestorePrefs();
  if (adsSettingsURL.empty())
    LoadLocalSettings();
  else
    LoadRemoteSettings();
}

std::string AdsSettings::RemoteSettingsAddress() const {
  // Joined without a separator, so the configured URL has to end exactly where the identifier's
  // value begins.
  return adsSettingsURL + MarketQuery(engine().application().identifier());
}

void AdsSettings::LoadRemoteSettings() {
  eng::HttpRequest request;
  request.url = RemoteSettingsAddress();
  if (DebugLogs())
    eng::log::Info("Load remote {}", request.url);
  // Seconds become whole milliseconds, at least 1: 2.5 gives 2500, while 0 or a negative setting
  // gives 1 instead of reaching the request as it is.
  request.connectTimeoutMs = std::max(1L, std::lround(connectTimeout * 1000.0f));
  request.timeoutMs = std::max(1L, std::lround(downloadTimeout * 1000.0f));
  request.maxBytes = static_cast<std::size_t>(std::max(1, maxDocumentBytes));
  // The answer can arrive after this component is gone, so the callback tests the reference before
  // using it.
  eng::Ref<AdsSettings> self(this);
  eng::HttpDownloader::For(engine()).Get(self, std::move(request),
                                         [self](eng::HttpResponse response) {
                                           if (!self)
                                             return;
                                           if (response.ok)
                                             self->DownloadFinished(response);
                                           else
                                             self->DownloadError(response);
                                         });
}

// The order matters: check the document, read the version of the stored copy, replace that copy,
// then apply. Nothing on disk changes until the download has proved usable.
void AdsSettings::DownloadFinished(const eng::HttpResponse& request) {
  // The download callback already sorts by this flag; the test here covers a direct call with a
  // failed response.
  if (!request.ok) {
    DownloadError(request);
    return;
  }
  const std::string text = request.text();
  std::string error;
  const std::optional<Map> parsed = ParseMetaChecked(text, &error);
  // Well-formed is not enough: a captive portal's or a server's error page can be XML too, and
  // would replace good settings with nothing. A settings document has its entries in META.
  if (parsed && parsed->empty())
    error = "it holds no META entries";
  if (!parsed || parsed->empty()) {
    // Keep the last good copy rather than replace it with something unusable.
    eng::log::Error(
        "[AdsSettings] the downloaded settings: {}; expected an XML document of META "
        "elements, keeping {}",
        error, kLocalPath);
    LoadLocalSettings();
    return;
  }

  eng::Storage& storage = engine().storage();
  if (storage.Exists(kLocalPath)) {
    // Has to be read before the write below, or the new document would be compared with its own
    // version and never ask for an image update. An unreadable copy parses to an empty map and
    // leaves imageVer as it was.
    const Map stored = ParseMeta(storage.ReadText(kLocalPath).value_or(std::string()));
    if (const auto it = stored.find("IMAGEVER"); it != stored.end())
      imageVer = ParseInt(it->second).value_or(0);
    else
      eng::log::Error("Not contains");
  }
  // The write replaces the old copy in one step, so a failed write leaves the old one.
  if (!storage.CreateFolder(kLocalFolder) || !storage.WriteBytes(kLocalPath, request.bytes))
    eng::log::Error("[AdsSettings] could not store {}: {}", kLocalPath, storage.lastError());
  // Applied from memory, so the new settings count for this run even if storing them failed.
  ApplySettings(text, "the downloaded settings");
}

void AdsSettings::DownloadError(const eng::HttpResponse& request) {
  eng::log::Warning("[AdsSettings] settings download failed: {}; using {}", request.error,
                    kLocalPath);
  LoadLocalSettings();
}

void AdsSettings::LoadLocalSettings() {
  eng::Storage& storage = engine().storage();
  if (!storage.Exists(kLocalPath)) {
    // No stored copy is a normal case: the empty text leads to the defaults and still sets ready,
    // so the adverts aren't held up.
    ApplySettings(std::string(), kLocalPath);
    return;
  }
  std::optional<std::string> text = storage.ReadText(kLocalPath);
  if (!text)
    eng::log::Error("[AdsSettings] could not read {}: {}", kLocalPath, storage.lastError());
  ApplySettings(text.value_or(std::string()), kLocalPath);
}

void AdsSettings::StoreBool(const std::string& key, bool b) {
  engine().prefs().SetInt(key, b ? 1 : 0);
}

bool AdsSettings::RestoreBool(const std::string& key) {
  // A switch that was never saved reads as on, matching the default for levels outside the lists.
  return engine().prefs().GetInt(key, 1) == 1;
}

// Saves one preference per entry, the prefix followed by its index. Writing them out is left to
// the Save in ApplySettings.
void AdsSettings::StorePrefs() {
  for (size_t i = 0; i < showAds.size(); ++i)
    StoreBool(kShowAdsPrefix + std::to_string(i), showAds[i]);
  for (size_t i = 0; i < showTopBanner.size(); ++i)
    StoreBool(kShowTopBannerPrefix + std::to_string(i), showTopBanner[i]);
}

// The present length of each list decides how many entries are read, as no length is saved with
// them.
void AdsSettings::RestorePrefs() {
  for (size_t i = 0; i < showAds.size(); ++i)
    showAds[i] = RestoreBool(kShowAdsPrefix + std::to_string(i));
  for (size_t i = 0; i < showTopBanner.size(); ++i)
    showTopBanner[i] = RestoreBool(kShowTopBannerPrefix + std::to_string(i));
}

void AdsSettings::Inspect(eng::FieldSink& sink) const {
  sink.Field("ready", ready);
  sink.Field("showAds", AsInts(showAds));
  sink.Field("showTopBanner", AsInts(showTopBanner));
  sink.Field("showAdsOnLoad", showAdsOnLoad);
  for (const auto& [key, value] : settings)
    sink.Field("settings[" + key + "]", value);
  sink.Field("adsSettingsURL", adsSettingsURL);
  sink.Field("imageVer", static_cast<int>(imageVer));
  sink.Field("loadOnStart", loadOnStart);
}

}  // namespace orbel
