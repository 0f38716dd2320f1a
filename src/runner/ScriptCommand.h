#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/KeyCode.h"

namespace orbel {

enum class CommandKind {
  kPress,
  kRelease,
  kHold,
  kAxis,
  kKeyDown,
  kKeyUp,
  kKeyTap,
  kTouchDown,
  kTouchMove,
  kTouchUp,
  kTouchCancel,
  kType,
  kSubmit,
  kClick,
  kWait,
  kFace,
  kPlaceNear,
  kDump,
  kExpect,
  kLog,
  kQuit,
};

enum class CompareOp { kEqual, kNotEqual, kLess, kLessEqual, kGreater, kGreaterEqual };

/// A literal on the right of an `expect`.
struct ScriptValue {
  enum class Kind { kNumber, kBool, kString, kNull };
  Kind kind = Kind::kNull;
  double number = 0.0;
  bool flag = false;
  std::string text;
};

/// What an `expect` reads: a component field, an object's active flag, the scene's name or the
/// game clock (`time.timeScale`, `time.time`, `time.unscaledTime`, `time.frameCount`; the name
/// is in `field`).
struct Expectation {
  enum class Subject { kField, kActive, kScene, kTime };
  Subject subject = Subject::kField;
  std::string object;
  std::string component;
  /// The field as listed by the component, possibly followed by `.x`/`.y`/`.z` or `[i]`.
  std::string field;
  CompareOp op = CompareOp::kEqual;
  ScriptValue value;
  /// The left side as written, for messages.
  std::string subjectText;
  /// The operator and value as written, for messages.
  std::string opText;
  std::string valueText;
};

/// One line of a script, parsed.
struct ScriptCommand {
  CommandKind kind = CommandKind::kLog;
  int line = 0;
  /// Button, axis or object name; text to type or log.
  std::string name;
  float value = 0.0f;
  /// [frames] for waits and holds.
  int frames = 0;
  eng::KeyCode key = eng::KeyCode::kNone;
  int finger = 0;
  glm::vec2 position{0.0f};  ///< [pixels] origin bottom left
  /// [units] for `place near`; the runner's default when empty.
  std::optional<float> distance;
  Expectation expect;
};

/// A whole parsed script.
struct Script {
  std::string file;
  /// The scene named by a leading `scene` line, empty if none.
  std::string scene;
  std::vector<ScriptCommand> commands;
};

}  // namespace orbel
