#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

namespace orbel {

/// The advertising layer's on-screen log: lines go to the text label of the object tagged
/// "Console", when the scene has one, and to the debug log when the facade's debug output is
/// on. A missing label only skips the on-screen line.
class Logger : public eng::Component, public eng::Inspectable {
 public:
  static constexpr const char* kConsoleTag = "Console";

  /// The label the lines go to (scene-set, or found by its tag).
  eng::Ref<eng::Text> console;
  static eng::Ref<Logger> instance;

  ~Logger() override;

  /// The recorded logger, else one found in the scene, else a new object named "Logger".
  static Logger& Instance();
  void Log(const std::string& s);

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void OnDestroy() override;

 private:
  void FindConsole();
};

}  // namespace orbel
