#include "engine/core/Prefs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include <fmt/format.h>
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

// The parser's message without its "[json.exception...]" tag and the position it repeats.
std::string_view Reason(const nlohmann::json::exception& e) {
  std::string_view reason = e.what();
  if (const size_t cut = reason.find("] "); cut != std::string_view::npos)
    reason.remove_prefix(cut + 2);
  if (const size_t cut = reason.find(": ");
      cut != std::string_view::npos && reason.starts_with("parse error"))
    reason.remove_prefix(cut + 2);
  return reason;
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
  // The next save would write over a file that could not be used; keep it for the player (or
  // a bug report) to look at instead.
  const auto setAside = [&](const std::string& fault) {
    const auto aside = storage_.SetAside(kFileName);
    if (aside) {
      log::Warning("Preferences '{}' {}; using defaults, the file is kept as '{}'", shown, fault,
                   aside->string());
    } else {
      log::Warning("Preferences '{}' {}; using defaults", shown, fault);
    }
  };
  const auto text = storage_.ReadText(kFileName);
  if (!text) {
    setAside(fmt::format("cannot be read ({})", storage_.lastError()));
    return;
  }

  nlohmann::json root;
  try {
    root = nlohmann::json::parse(*text);
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte is 1-based and points just past the offending character.
    const auto [line, column] = LineAndColumn(*text, e.byte > 0 ? e.byte - 1 : 0);
    setAside(fmt::format("are corrupt at line {}, column {}: {}", line, column, Reason(e)));
    return;
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double, say: the parser gives no position for those.
    setAside(fmt::format("are corrupt: {}", Reason(e)));
    return;
  }
  if (!root.is_object()) {
    setAside(
        fmt::format("are corrupt: expected a JSON object of keys, found {}", root.type_name()));
    return;
  }

  for (const auto& [key, value] : root.items()) {
    if (value.is_number_integer()) {
      // Unsigned first: get<long long> would wrap a value above LLONG_MAX into range.
      const bool fits =
          value.is_number_unsigned()
              ? value.get<unsigned long long>() <= static_cast<unsigned>(INT_MAX)
              : value.get<long long>() >= INT_MIN && value.get<long long>() <= INT_MAX;
      if (fits) {
        values_[key] = static_cast<int>(value.get<long long>());
      } else {
        log::Warning("Preferences '{}': key '{}' holds {}, out of range for an int; ignored", shown,
                     key, value.dump());
      }
    } else if (value.is_number_float()) {
      // A float that would come out infinite turns every sum it enters into NaN.
      const double d = value.get<double>();
      if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
        values_[key] = static_cast<float>(d);
      } else {
        log::Warning("Preferences '{}': key '{}' holds {}, out of range for a float; ignored",
                     shown, key, value.dump());
      }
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
  for (const auto& entry : values_) {
    // A named reference rather than a structured binding: lambdas may not capture those before
    // C++20's later fixes, and clang 14 refuses it.
    const std::string& key = entry.first;
    std::visit([&root, &key](const auto& v) { root[key] = v; }, entry.second);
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
