#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

/// What is shown for one sound: a spoken line (speaker and words) or a sound's description.
struct Caption {
  /// Who speaks; empty for a sound that is not speech.
  std::string speaker;
  /// The words spoken, or for a sound its description without brackets ("door slams").
  std::string text;

  bool isSpeech() const { return !speaker.empty(); }
};

/// The captions of the game's sounds, read from `captions.json` in the game's data folder: one
/// object keyed by sound name (the path under `sounds/` without extension, the name clips
/// loaded from there carry), each entry either `{"speaker": "...", "text": "..."}` or
/// `{"sound": "..."}`.
///
/// A fault in one entry costs only that entry: it is reported with the file's name and what
/// was expected, and every good entry is still used. A file that cannot be read, is too big or
/// is not JSON gives an empty table and one fault.
class CaptionTable {
 public:
  static constexpr const char* kFileName = "captions.json";
  /// [bytes] a captions file is a few kilobytes; anything this big is the wrong file.
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

  CaptionTable() = default;

  /// Reads and parses the file at `path`; each fault is also logged as a warning.
  static CaptionTable Load(const std::filesystem::path& path);
  /// Parses a file's text; `fileName` names it in the faults. Logs nothing.
  static CaptionTable Parse(std::string_view text, const std::string& fileName);

  /// The caption of the sound named `soundName`, or null when it has none.
  const Caption* Find(std::string_view soundName) const;
  std::size_t size() const { return captions_.size(); }
  /// Every fault found, each "file: where: what was expected".
  const std::vector<std::string>& faults() const { return faults_; }

 private:
  std::map<std::string, Caption, std::less<>> captions_;
  std::vector<std::string> faults_;
};

}  // namespace orbel
