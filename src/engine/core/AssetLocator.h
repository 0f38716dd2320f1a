#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Finds the game's data folder (maps, pictures, sounds) once, at start-up. A folder counts when
/// it holds a `maps` subfolder.
///
/// A folder given explicitly (`--assets DIR`) is the only one tried: a player who points at a
/// folder means that one, and a silent fall-back elsewhere would hide the mistake. Otherwise the
/// places of `DefaultPlaces` are tried in order and the first that counts wins.
class AssetLocator {
 public:
  /// `explicitDir` empty: search the default places. Relative folders are taken against the
  /// working folder at the time of the call.
  explicit AssetLocator(const std::string& explicitDir = {});

  /// The first of `candidates` that holds game data; for tests and for callers with places of
  /// their own.
  static AssetLocator FirstOf(const std::vector<std::string>& candidates);

  /// Where the game looks when no folder is given, in order: `assets/` beside the binary, the
  /// binary's `../share/orbel` (a relocated install), the configured install prefix's
  /// `share/orbel`, and in development builds the source tree's `assets/`. The places beside
  /// the binary are left out when the binary cannot be found. No place is listed twice.
  static std::vector<std::string> DefaultPlaces();
  /// The same with the binary in `binaryDir`.
  static std::vector<std::string> DefaultPlaces(const std::filesystem::path& binaryDir);

  /// Whether `dir` holds game data (a `maps` subfolder).
  static bool HoldsGameData(const std::filesystem::path& dir);

  /// The folder found, absolute; empty when none was.
  const std::string& root() const { return root_; }
  bool found() const { return !root_.empty(); }
  /// `relative` (e.g. "maps/school.tmj") under the folder found; empty when none was, so that
  /// nothing is ever read from the working folder by mistake.
  std::string Path(std::string_view relative) const;
  /// Every folder looked at, in order, up to and including the one found.
  const std::vector<std::string>& searched() const { return searched_; }
  /// For a player: where the game looked and what to do about it.
  std::string NotFoundMessage() const;

 private:
  AssetLocator(const std::vector<std::string>& candidates, bool explicitDir);

  std::string root_;
  std::vector<std::string> searched_;
  bool explicit_ = false;
};

}  // namespace eng
