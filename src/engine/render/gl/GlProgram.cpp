/*
 * Compiles a vertex and a fragment shader and links them into one program, passing the driver's
 * log back as text when a step fails. The program's id is stored after a successful link, so a
 * failed build leaves the object empty.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

#include "engine/render/gl/GlApi.h"

namespace eng {

namespace {

// Goes in front of the source because GLSL accepts `#version` only before any other code.
std::string VersionLine() {
  if (GlIsDesktop())
    return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

GLuint Compile(GLenum stage, const std::string& source, std::string* log) {
  const std::string full = VersionLine() + source;
  const char* text = full.c_str();
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE)
    return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zero byte, so a driver that reports no log still yields a valid empty string.
  std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, length, nullptr, buffer.data());
  *log = buffer.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

bool GlProgram::Build(const char* name, const std::string& vertexSource,
                      const std::string& fragmentSource, std::string* error) {
  // The old program goes first, so rebuilding leaks nothing, but a failed rebuild does not bring
  // it back.
  Destroy();
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, &log);
  if (vs == 0) {
    if (error)
      *error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, &log);
  if (fs == 0) {
    glDeleteShader(vs);
    if (error)
      *error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; GL frees them together with the program,
  // so both link outcomes are covered.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, buffer.data());
    if (error)
      *error = std::string(name) + " link: " + buffer.data();
    glDeleteProgram(program);
    return false;
  }
  id_ = program;
  return true;
}

void GlProgram::Destroy() {
  if (id_ != 0)
    glDeleteProgram(id_);
  id_ = 0;
}

int GlProgram::Uniform(const char* name) const {
  return glGetUniformLocation(id_, name);
}

}  // namespace eng
