/*
 * Collects the advertising layer's messages in a text label and, with debug logs on, in the engine
 * log. Instance finds or creates the logger and records it, and both OnDestroy and the destructor
 * drop that record.
 */
#include "ads/Logger.h"

#include <cstdlib>

#include "ads/AdsController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/InspectRef.h"

namespace orbel {

eng::Ref<Logger> Logger::instance;

// The comparison matters when a scene holds a second logger: destroying that one must not clear
// the record of the logger in use.
Logger::~Logger() {
  if (instance.get() == this)
    instance.reset();
}

Logger& Logger::Instance() {
  if (Logger* recorded = instance.get())
    return *recorded;
  eng::Engine* engine = eng::Engine::Current();
  if (engine == nullptr) {
    // Game code only runs inside the frame loop; reaching here is a programming error.
    eng::log::Error("Logger::Instance() called with no engine running");
    std::abort();
  }
  if (Logger* found = engine->FindComponent<Logger>()) {
    instance = found;
    return *found;
  }
  Logger& created = engine->CreateObject("Logger").AddComponent<Logger>();
  instance = &created;
  created.FindConsole();
  return created;
}

void Logger::FindConsole() {
  if (eng::GameObject* tagged = engine().FindWithTag(kConsoleTag))
    console = tagged->GetComponent<eng::Text>();
}

void Logger::Log(const std::string& s) {
  // Searched again on each call while there is no label, so a label that appears later receives
  // the lines from then on.
  if (!console)
    FindConsole();
  if (console)
    console->text += s + "\n";
  if (AdsController::debugLogs)
    eng::log::Info("{}", s);
}

void Logger::OnDestroy() {
  if (instance.get() == this)
    instance.reset();
}

void Logger::Inspect(eng::FieldSink& sink) const {
  sink.Reference("console", InspectTarget(console));
  sink.Reference("instance", InspectTarget(instance));
}

}  // namespace orbel
