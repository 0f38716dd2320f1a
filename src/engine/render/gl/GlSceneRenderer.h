#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl/GlFrameStats.h"
#include "engine/render/gl/GlProgram.h"

namespace eng {

class Camera;
class Engine;
class GlTextureCache;

/// Draws the 3D part of a frame: every enabled camera in depth order, each with its boxes,
/// quads and sprites. Opaque and cut-out surfaces go first, batched by mesh and texture into
/// one instanced draw each (per-instance placement, colour and texture transform); see-through
/// ones follow back to front with blending. Lit surfaces get the ambient light, a flickering
/// light at the camera and linear distance fog from `RenderSystem::settings()`.
class GlSceneRenderer {
 public:
  GlSceneRenderer() = default;
  GlSceneRenderer(const GlSceneRenderer&) = delete;
  GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

  bool Init(std::string* error);
  void Destroy();

  /// Clears to the main camera's colour (black without a camera) and draws every camera.
  void Draw(Engine& engine, GlTextureCache& textures, int width, int height, GlFrameStats& stats);

  /// Per-instance data as the vertex shader reads it.
  struct Instance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 uvTransform;  // xy offset, zw scale, in bottom-left texture coordinates
  };

 private:
  struct Mesh {
    unsigned vao = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
  };
  struct Batch;

  void DrawCamera(Engine& engine, const Camera& camera, GlTextureCache& textures,
                  GlFrameStats& stats);
  /// Draws `count` instances starting at `first` of the uploaded instance buffer.
  void DrawInstances(const Mesh& mesh, size_t first, size_t count, GlFrameStats& stats);
  void BuildMesh(Mesh& mesh, const std::vector<float>& vertices,
                 const std::vector<unsigned short>& indices);

  /// One build of the scene shader and where its uniforms are.
  struct SceneProgram {
    GlProgram program;
    int uViewProjection = -1;
    int uTexture = -1;
    int uUnlit = -1;
    int uCameraPosition = -1;
    int uAmbient = -1;
    int uLightColor = -1;
    int uLightRange = -1;
    int uFogColor = -1;
    int uFogRange = -1;
    int uFogOn = -1;
    int uAlphaCutoff = -1;

    bool Build(const char* name, bool cutout, std::string* error);
  };

  // A shader that may discard loses early depth rejection on software rasterizers, so only
  // pictures with clear pixels pay for it.
  SceneProgram opaqueProgram_;
  SceneProgram cutoutProgram_;
  Mesh box_;
  Mesh quad_;
  unsigned instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;  // [instances]
};

}  // namespace eng
