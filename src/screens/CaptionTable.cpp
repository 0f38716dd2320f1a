/*
 * Reads a JSON file into a lookup from sound name to caption, collecting readable faults instead
 * of throwing on bad input. Loading passes the file's text to the parser, which checks the whole
 * document first and then each entry by itself. Problems with the document end the parse with an
 * empty table, while problems inside an entry add a fault and the loop moves on. Faults gather in
 * the table, and only the loading path logs them.
 */
#include "screens/CaptionTable.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace orbel {

namespace {

using json = nlohmann::json;

constexpr const char* kEntryShape = R"(an object with "speaker" and "text", or with "sound")";

/// How a JSON value reads in a fault: its type, and the value itself when it is short.
std::string Found(const json& value) {
  std::string shown = value.dump();
  // Keeps the shown value to 40 characters: a longer one becomes its first 37 plus three dots.
  if (shown.size() > 40)
    shown = shown.substr(0, 37) + "...";
  return std::string(value.type_name()) + " " + shown;
}

/// nlohmann's message without its "[json.exception...]" lead.
std::string Reason(const json::exception& fault) {
  // The view points into the exception's own message, so the result is returned as a copy.
  std::string_view text = fault.what();
  if (const std::size_t bracket = text.find("] "); bracket != text.npos)
    text.remove_prefix(bracket + 2);
  return std::string(text.substr(0, 200));
}

/// Whether `key` reads like a sound's name as clips carry it: "doors/door_close", not
/// "sounds/doors/door_close.ogg" or "/doors/door_close".
bool LooksLikeSoundName(std::string_view key) {
  if (key.empty() || key.front() == '/' || key.back() == '/' || key.starts_with("sounds/"))
    return false;
  if (key.find('\\') != key.npos)
    return false;
  // Only the last path part is checked for a dot: "doors/door_close.ogg" is refused, but a folder
  // with a dot in its name passes.
  const std::size_t slash = key.rfind('/');
  const std::string_view last = slash == key.npos ? key : key.substr(slash + 1);
  return last.find('.') == last.npos;
}

/// One entry, or nothing when it cannot be used; every fault goes to `faults`.
std::optional<Caption> ReadEntry(const std::string& where, const json& entry,
                                 std::vector<std::string>& faults) {
  if (!entry.is_object()) {
    faults.push_back(where + ": expected " + kEntryShape + ", found " + Found(entry));
    return std::nullopt;
  }
  // Cleared by a bad field without returning at once, so one pass reports every bad field of the
  // entry.
  bool usable = true;
  // An absent field gives nothing and no fault; a present but wrong one also clears the flag. Past
  // the check of that flag, an empty result can therefore only mean the field was absent.
  auto text = [&](const char* name) -> std::optional<std::string> {
    const auto it = entry.find(name);
    if (it == entry.end())
      return std::nullopt;
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
      faults.push_back(where + ": expected \"" + name + "\" to be a non-empty string, found " +
                       Found(*it));
      usable = false;
      return std::nullopt;
    }
    return it->get<std::string>();
  };
  // An unknown key is reported but does not cost the entry, since the flag stays set.
  for (const auto& [name, value] : entry.items()) {
    if (name != "speaker" && name != "text" && name != "sound") {
      faults.push_back(where + ": unknown key \"" + name +
                       "\" (expected \"speaker\", \"text\" or \"sound\"); it is left out");
    }
  }

  const std::optional<std::string> speaker = text("speaker");
  const std::optional<std::string> words = text("text");
  std::optional<std::string> sound = text("sound");
  if (!usable)
    return std::nullopt;
  const bool speech = entry.contains("speaker") || entry.contains("text");
  if (speech && sound) {
    faults.push_back(where + R"(: expected either "speaker" and "text" or "sound", not both)");
    return std::nullopt;
  }
  if (sound) {
    // The brackets are the caption's, but a file that brings its own is understood.
    if (sound->size() >= 2 && sound->front() == '[' && sound->back() == ']')
      sound = sound->substr(1, sound->size() - 2);
    // The empty speaker is what marks this as a sound. Empty speaker strings were refused above,
    // so a spoken line can't be mistaken for one.
    return Caption{std::string(), *sound};
  }
  if (!speech) {
    faults.push_back(where + ": expected " + kEntryShape + ", found neither");
    return std::nullopt;
  }
  if (!speaker || !words) {
    // Names the missing half first: an entry with only a speaker reads: expected "text" beside
    // "speaker".
    faults.push_back(where + ": expected \"" + (speaker ? "text" : "speaker") + "\" beside \"" +
                     (speaker ? "speaker" : "text") + "\"");
    return std::nullopt;
  }
  return Caption{*speaker, *words};
}

/// The file's text, or nothing with `fault` set.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string& fault) {
  const std::string shown = path.string();
  std::error_code error;
  // The overload taking an error code reports failure by returning false, where the other would
  // throw.
  if (!std::filesystem::is_regular_file(path, error)) {
    fault = shown + ": cannot be read (" +
            (std::filesystem::exists(path, error) ? "not a regular file" : "no such file") +
            "); expected the captions of the game's sounds";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fault = shown + ": cannot be opened: " + std::strerror(errno);
    return std::nullopt;
  }
  // Read to the end, in chunks, rather than trusting a size asked for first.
  std::string text;
  char chunk[1 << 14];
  // The last read usually comes up short and fails, yet its bytes still count. A file of 20000
  // bytes gives 16384, then a failed read with 3616, then one with none, which ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    // Checked after each chunk, so an oversized file is dropped at most one chunk past the limit.
    if (text.size() > CaptionTable::kMaxFileBytes) {
      fault = shown + ": is more than a captions file may be (" +
              std::to_string(CaptionTable::kMaxFileBytes) + " bytes)";
      return std::nullopt;
    }
  }
  // Reaching the end sets the end and fail flags but not the bad one, which is left for real read
  // errors.
  if (in.bad()) {
    fault = shown + ": cannot be read";
    return std::nullopt;
  }
  return text;
}

}  // namespace

CaptionTable CaptionTable::Load(const std::filesystem::path& path) {
  CaptionTable table;
  std::string fault;
  if (std::optional<std::string> text = ReadFile(path, fault))
    table = Parse(*text, path.string());
  else
    table.faults_.push_back(fault);
  // Runs after both outcomes, so read faults and parse faults are each logged once.
  for (const std::string& f : table.faults_)
    eng::log::Warning("Captions: {}", f);
  return table;
}

CaptionTable CaptionTable::Parse(std::string_view text, const std::string& fileName) {
  CaptionTable table;
  // Repeated here because this function can be called with text that never went through the file
  // reader.
  if (text.size() > kMaxFileBytes) {
    table.faults_.push_back(fileName + ": is more than a captions file may be (" +
                            std::to_string(kMaxFileBytes) + " bytes)");
    return table;
  }

  // Sound names given twice: the parser keeps the last silently, so they are noted on the way.
  std::set<std::string> seen;
  std::vector<std::string> repeated;
  // Depth 1 is the keys of the outermost object. Without that test, "text" or "sound" inside a
  // second entry would count as a repeat. Returning true keeps every value in the result.
  const json::parser_callback_t noteKeys = [&](int depth, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::key && depth == 1 && !seen.insert(parsed).second)
      repeated.push_back(parsed.get<std::string>());
    return true;
  };
  json root;
  try {
    root = json::parse(text, noteKeys);
  } catch (const json::exception& fault) {
    table.faults_.push_back(fileName + ": expected JSON: " + Reason(fault));
    return table;
  }
  if (!root.is_object()) {
    table.faults_.push_back(
        fileName + ": expected an object of captions keyed by sound name, found " + Found(root));
    return table;
  }
  for (const std::string& key : repeated) {
    table.faults_.push_back(fileName + ": \"" + key +
                            "\": given more than once; expected one entry a sound (the last "
                            "is used)");
  }

  for (const auto& [key, entry] : root.items()) {
    const std::string where = fileName + ": \"" + key + "\"";
    if (!LooksLikeSoundName(key)) {
      table.faults_.push_back(where +
                              ": expected a sound's name, its path under sounds/ without the "
                              "extension (e.g. \"doors/door_close\")");
      continue;
    }
    if (std::optional<Caption> caption = ReadEntry(where, entry, table.faults_))
      table.captions_.emplace(key, std::move(*caption));
  }
  return table;
}

// The map's transparent comparison lets a view be looked up without building a string. The pointer
// refers into this table, so it must not outlive it.
const Caption* CaptionTable::Find(std::string_view soundName) const {
  const auto it = captions_.find(soundName);
  return it != captions_.end() ? &it->second : nullptr;
}

}  // namespace orbel
