#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runner/ScriptCommand.h"

namespace orbel {

/// Reads a script into commands. One command a line; `#` starts a comment outside quotes; blank
/// lines are skipped. Every bad line is reported as "FILE:LINE: what is wrong", so a script with
/// errors is refused as a whole before anything runs.
class ScriptParser {
 public:
  /// Frames per second of script time: waits given in seconds become this many frames each.
  static constexpr int kFramesPerSecond = 60;

  /// Parses the text of a script; `file` names it in messages. Null when any line is bad, with
  /// one message per bad line in `errors`.
  static std::optional<Script> ParseText(std::string_view text, const std::string& file,
                                         std::vector<std::string>& errors);
  /// Reads and parses a file; a file that cannot be read gives one message naming it.
  static std::optional<Script> ParseFile(const std::string& path, std::vector<std::string>& errors);
};

}  // namespace orbel
