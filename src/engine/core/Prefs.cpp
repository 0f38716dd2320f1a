#include "engine/core/Prefs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace eng {

namespace {

// 1-based line and column of a byte offset, for messages about the file.
std::pair<size_t, size_t> LineAndColumn(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  size_t line = 1;
  size_t column = 1;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

}  // namespace

Prefs::Prefs(Storage& storage) : storage_(storage) {
  // The copy must not inherit a crash hook a test set on the original.
  storage_.SetBeforeRenameHookForTest(nullptr);
  Load();
}

Prefs::~Prefs() {
  Save();
}

void Prefs::Load() {
  values_.clear();
  dirty_ = false;
  if (!storage_.Exists(kFileName))
    return;
  const std::string shown = storage_.dataDir() + "/" + kFileName;
  const auto text = storage_.ReadText(kFileName);
  if (!text) {
    log::Warning("Preferences '{}' cannot be read ({}); using defaults", shown,
                 storage_.lastError());
    return;
  }

  nlohmann::json root;
  try {
    root = nlohmann::json::parse(*text);
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte is 1-based and points just past the offending character.
    const auto [line, column] = LineAndColumn(*text, e.byte > 0 ? e.byte - 1 : 0);
    // The parser's text repeats the position after its own prefix; keep only the reason.
    std::string_view reason = e.what();
    if (const size_t cut = reason.find(": "); cut != std::string_view::npos) {
      reason.remove_prefix(cut + 2);
    }
    log::Warning("Preferences '{}' are corrupt at line {}, column {}: {}; using defaults", shown,
                 line, column, reason);
    return;
  }
  if (!root.is_object()) {
    log::Warning(
        "Preferences '{}' are corrupt: expected a JSON object of keys, found {}; using "
        "defaults",
        shown, root.type_name());
    return;
  }

  for (const auto& [key, value] : root.items()) {
    if (value.is_number_integer() && value.get<long long>() >= INT_MIN &&
        value.get<long long>() <= INT_MAX) {
      values_[key] = static_cast<int>(value.get<long long>());
    } else if (value.is_number_float()) {
      values_[key] = static_cast<float>(value.get<double>());
    } else if (value.is_string()) {
      values_[key] = value.get<std::string>();
    } else {
      log::Warning(
          "Preferences '{}': key '{}' holds {}, expected a float, an int or a string; "
          "ignored",
          shown, key, value.type_name());
    }
  }
}

bool Prefs::Save() {
  if (!dirty_)
    return true;
  nlohmann::json root = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    std::visit([&root, &key](const auto& v) { root[key] = v; }, value);
  }
  if (!storage_.WriteText(kFileName, root.dump(2) + "\n"))
    return false;
  dirty_ = false;
  return true;
}

void Prefs::Put(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  dirty_ = true;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end())
    return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v != nullptr ? *v : defaultValue;
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end())
    return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v != nullptr ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end())
    return defaultValue;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v != nullptr ? *v : defaultValue;
}

void Prefs::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    log::Warning("Preferences: '{}' cannot be set to {}: only finite floats can be stored", key,
                 value);
    return;
  }
  Put(key, value);
}

void Prefs::SetInt(std::string_view key, int value) {
  Put(key, value);
}

void Prefs::SetString(std::string_view key, std::string value) {
  Put(key, std::move(value));
}

bool Prefs::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void Prefs::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end())
    return;
  values_.erase(it);
  dirty_ = true;
}

void Prefs::DeleteAll() {
  values_.clear();
  dirty_ = true;
}

}  // namespace eng
