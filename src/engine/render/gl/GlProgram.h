#pragma once

#include <string>

namespace eng {

/// A linked GLSL program. The sources are written without a `#version` line; `Build` puts the
/// right one in front (330 core on desktop GL, 300 es with high precision on GLES), so one
/// source serves both. Needs a current context.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; false with the compiler's log in `error` (when not null).
  bool Build(const char* name, const std::string& vertexSource, const std::string& fragmentSource,
             std::string* error);
  /// Frees the program (the context must still be current).
  void Destroy();

  unsigned id() const { return id_; }
  /// -1 when the program has no such active uniform.
  int Uniform(const char* name) const;

 private:
  unsigned id_ = 0;
};

}  // namespace eng
