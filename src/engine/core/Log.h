#pragma once

#include <spdlog/spdlog.h>

#include <optional>
#include <string_view>

namespace eng::log {

/// The debug log: developer traces on stderr. Level names follow the engine's three levels.
enum class Level { kInfo, kWarning, kError, kOff };

namespace detail {
/// The stderr logger, made on first use.
spdlog::logger& Logger();
}  // namespace detail

/// The level a player or page names: "info", "warning", "error" or "off"; nothing otherwise.
std::optional<Level> LevelNamed(std::string_view name);

/// Lines below `level` are dropped.
void SetLevel(Level level);
Level GetLevel();

template <class... Args>
void Info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  detail::Logger().info(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void Warning(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  detail::Logger().warn(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void Error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  detail::Logger().error(fmt, std::forward<Args>(args)...);
}

}  // namespace eng::log
