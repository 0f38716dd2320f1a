#pragma once

#include <string>
#include <vector>

namespace orbel {

/// Marks a component method that a scene editor offers as a button; such methods serve scene
/// authoring and are not called while the game runs.
struct EditorButtonAttribute {
  /// The button's caption; empty shows the method's name.
  std::string text;
  /// Whether the editor shows a line about what the button does.
  bool showInfo = true;
};

/// One marked method of `T`.
template <class T>
struct EditorButton {
  EditorButtonAttribute attribute;
  const char* method;
  void (T::*call)();
};

}  // namespace orbel
