/*
 * Builds the single spdlog logger on first use and translates between the engine's levels and
 * spdlog's finer ones.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace eng::log {

namespace detail {

// Everything goes to stderr, so a program's stdout stays free for what it prints on purpose
// (the headless runner's JSON dumps, for one).
spdlog::logger& Logger() {
  // The static runs the lambda once, which matters because spdlog throws when a logger name is
  // registered twice.
  static auto logger = [] {
    auto l = spdlog::stderr_color_mt("orbel");
    l->set_pattern("[%l] %v");
    spdlog::set_default_logger(l);
    return l;
  }();
  return *logger;
}

}  // namespace detail

// Matching is exact and case-sensitive: "Warning" gives nothing.
std::optional<Level> LevelNamed(std::string_view name) {
  if (name == "info")
    return Level::kInfo;
  if (name == "warning")
    return Level::kWarning;
  if (name == "error")
    return Level::kError;
  if (name == "off")
    return Level::kOff;
  return std::nullopt;
}

void SetLevel(Level level) {
  // Creates and registers the logger first, so the level set below reaches it.
  detail::Logger();
  switch (level) {
    case Level::kInfo:
      spdlog::set_level(spdlog::level::info);
      break;
    case Level::kWarning:
      spdlog::set_level(spdlog::level::warn);
      break;
    case Level::kError:
      spdlog::set_level(spdlog::level::err);
      break;
    case Level::kOff:
      spdlog::set_level(spdlog::level::off);
      break;
  }
}

// Levels without an engine counterpart fold into the nearest one: debug reads as kInfo, critical
// as kError.
Level GetLevel() {
  switch (spdlog::get_level()) {
    case spdlog::level::trace:
    case spdlog::level::debug:
    case spdlog::level::info:
      return Level::kInfo;
    case spdlog::level::warn:
      return Level::kWarning;
    case spdlog::level::err:
    case spdlog::level::critical:
      return Level::kError;
    default:
      return Level::kOff;
  }
}

}  // namespace eng::log
