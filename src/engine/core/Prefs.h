#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Storage.h"

namespace eng {

/// The preferences store: typed values (float, int, string) under string keys, kept in one JSON
/// file, "prefs.json", in the data folder.
///
/// - Reads never fail: a missing key, or a key holding another type (an int read with
///   `GetFloat`, say), returns the caller's default. No conversion between types.
/// - Saving: `Save()` writes the file if anything changed since it was loaded or last saved, and
///   the store saves itself the same way when it is destroyed (engine shutdown). Sets between
///   saves are lost if the program is killed; call `Save()` after changes that must survive one.
/// - A file that cannot be used (not JSON, not an object, a number too large for a double, or
///   refused by `Storage`) is reported (file, line and column where the parser gives them, and
///   its message), read as empty and renamed to "prefs.json.bad", so the next save cannot write
///   over it.
/// - A key whose value cannot be kept is skipped with a warning: a float that is not finite or
///   beyond a float's range (1e300 would read as infinity), an integer beyond an int's, or a
///   value of another type.
class Prefs {
 public:
  static constexpr const char* kFileName = "prefs.json";

  /// Loads "prefs.json" from `storage`'s folder. The store keeps its own copy of the storage
  /// location, so it can still save after the engine's `Storage` has gone.
  explicit Prefs(Storage& storage);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string defaultValue = {}) const;

  /// Non-finite values cannot be stored in the file; they are refused with a warning.
  void SetFloat(std::string_view key, float value);
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// Writes the file now if there are unsaved changes. False if the write failed.
  bool Save();
  bool hasUnsavedChanges() const { return dirty_; }

 private:
  using Value = std::variant<int, float, std::string>;

  void Load();
  void Put(std::string_view key, Value value);

  Storage storage_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
};

}  // namespace eng
