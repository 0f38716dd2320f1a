#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace orbel {

/// What the page's address asks of the game, from its query (`location.search`):
/// `?seed=N` (a whole number, 0 seeds from the clock), `?scene=Name` (the start scene; empty:
/// the launch warning) and `?log=info|warning|error|off`. Values are percent-decoded ('+' is a
/// space). Other names are left alone (sites that link to the game add their own), and are
/// listed in `ignored`.
struct LaunchQuery {
  unsigned seed = 0;
  std::string scene;
  eng::log::Level logLevel = eng::log::Level::kInfo;
  std::vector<std::string> ignored;

  /// The query read strictly: a value that is not what its name asks for (a seed of "abc", a
  /// log level of "loud", a broken %-escape, a name given twice) makes the whole query
  /// refused, with every fault on its own line in `error` (when not null).
  static std::optional<LaunchQuery> Parse(std::string_view search, std::string* error);
};

}  // namespace orbel
