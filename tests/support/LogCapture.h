/*
 * Adds a sink of its own to the engine's logger for as long as the object lives, so that a test
 * can read or count the lines logged in the meantime.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include <spdlog/sinks/ostream_sink.h>

#include "engine/core/Log.h"

namespace eng::test {

/// Collects what the engine log prints while it lives.
class LogCapture {
 public:
  LogCapture() : sink_(std::make_shared<spdlog::sinks::ostream_sink_st>(lines_)) {
    sink_->set_pattern("[%l] %v");
    log::detail::Logger().sinks().push_back(sink_);
  }
  ~LogCapture() { std::erase(log::detail::Logger().sinks(), sink_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::string text() const { return lines_.str(); }
  /// Number of lines that contain `needle`.
  int Count(const std::string& needle) const {
    std::istringstream in(lines_.str());
    int n = 0;
    for (std::string line; std::getline(in, line);)
      n += line.find(needle) != std::string::npos;
    return n;
  }

 private:
  // Declared before `sink_`, which writes into it by reference: members are destroyed in reverse
  // order, so the stream outlasts this object's hold on the sink.
  std::ostringstream lines_;
  std::shared_ptr<spdlog::sinks::ostream_sink_st> sink_;
};

}  // namespace eng::test
