/*
 * Mirrors log lines into a text label through one recorded component. Awake records the first
 * instance, the static calls reach it through Active, and OnDestroy or the destructor clears the
 * record.
 */
#include "ads/VextalLogger.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/InspectRef.h"

namespace orbel {

eng::Ref<VextalLogger> VextalLogger::instance;

VextalLogger::~VextalLogger() {
  if (instance.get() == this)
    instance.reset();
}

void VextalLogger::Awake() {
  VextalLogger* recorded = instance.get();
  // A later instance removes its whole game object, not just this component, and the first stays
  // recorded.
  if (recorded != nullptr && recorded != this) {
    engine().Destroy(gameObject());
    return;
  }
  instance = this;
}

void VextalLogger::OnDestroy() {
  // The identity test keeps a discarded duplicate from clearing the record of the instance still
  // in use.
  if (instance.get() == this)
    instance.reset();
}

VextalLogger* VextalLogger::Active() {
  VextalLogger* recorded = instance.get();
  return recorded != nullptr && !recorded->disable ? recorded : nullptr;
}

void VextalLogger::Append(const std::string& s) {
  // Without a label the line still reaches the engine log.
  if (console)
    console->text += s;
}

void VextalLogger::Log(const std::string& s) {
  if (VextalLogger* logger = Active()) {
    eng::log::Info("{}", s);
    logger->Append(s + "\n");
  }
}

void VextalLogger::LogWarning(const std::string& s) {
  if (VextalLogger* logger = Active()) {
    eng::log::Warning("{}", s);
    // The marker goes to the label only: "low" appears there as "!!!!!low".
    logger->Append("!!!!!" + s + "\n");
  }
}

void VextalLogger::LogError(const std::string& s) {
  if (VextalLogger* logger = Active()) {
    eng::log::Error("{}", s);
    logger->Append("?????" + s + "\n");
  }
}

void VextalLogger::Clear() {
  // Reads the record directly instead of through Active, so the label is emptied even while
  // `disable` is set.
  if (VextalLogger* recorded = instance.get(); recorded != nullptr && recorded->console)
    recorded->console->text.clear();
}

void VextalLogger::Inspect(eng::FieldSink& sink) const {
  sink.Reference("console", InspectTarget(console));
  sink.Field("disable", disable);
  sink.Reference("instance", InspectTarget(instance));
}

}  // namespace orbel
