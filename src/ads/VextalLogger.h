#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

namespace orbel {

/// A second on-screen log that scenes may carry: static calls write to the debug log and to the
/// recorded instance's label. Nothing happens without an instance or while it is disabled.
class VextalLogger : public eng::Component, public eng::Inspectable {
 public:
  eng::Ref<eng::Text> console;
  /// Silences every call.
  bool disable = false;
  static eng::Ref<VextalLogger> instance;

  ~VextalLogger() override;

  static void Log(const std::string& s);
  static void LogWarning(const std::string& s);
  static void LogError(const std::string& s);
  /// Empties the label.
  static void Clear();

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  /// The instance that should write, or null.
  static VextalLogger* Active();
  void Append(const std::string& s);
};

}  // namespace orbel
