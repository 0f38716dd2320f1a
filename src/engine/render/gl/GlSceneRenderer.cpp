/*
 * Draws the scene for each camera with instanced boxes and quads. For one camera, the visible
 * renderers become instances grouped by mesh, texture, sampling and lighting; these are sorted,
 * uploaded in one buffer and drawn as runs in the order solid, cut-out, see-through. That order
 * matters, as see-through pieces are tested against the depth the others wrote but write none
 * themselves. Both programs share the vertex shader and differ in whether the fragment shader can
 * discard pixels. `Init` must succeed before `Draw`, and `Destroy` needs the context still
 * current.
 */
#include "engine/render/gl/GlSceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlTextureCache.h"

namespace eng {

namespace {

// The attribute locations are fixed here and used by number in `BuildMesh` and `DrawInstances`, so
// a change must be made in all three. A mat4 attribute takes four locations, which is why `aModel`
// at 3 is followed by `aColor` at 7.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aUvTransform;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // Every face is flat, so a normal made unit here stays unit across it.
  vNormal = normalize(mat3(aModel) * aNormal);
  vUv = aUv * aUvTransform.zw + aUvTransform.xy;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

// Texture coordinates run from the picture's bottom left; its rows were uploaded top first,
// hence the flip of v. The light sits at the camera, so every face that can be seen faces it
// and the absolute cosine also lights both sides of sprites.
constexpr const char* kFragmentShader = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uUnlit;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform vec3 uLightColor;
uniform float uLightRange;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFogOn;
uniform float uAlphaCutoff;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y)) * vColor;
#ifdef ALPHA_CUTOUT
  if (c.a < uAlphaCutoff) discard;
#endif
  if (uUnlit > 0.5) {
    fragColor = c;
    return;
  }
  vec3 toCamera = uCameraPosition - vWorld;
  float d = length(toCamera);
  float facing = abs(dot(vNormal, toCamera)) / max(d, 0.0001);
  float reach = clamp(1.0 - d / uLightRange, 0.0, 1.0);
  vec3 lit = c.rgb * (uAmbient + uLightColor * facing * reach * reach);
  float fog = uFogOn * clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.0001), 0.0, 1.0);
  fragColor = vec4(mix(lit, uFogColor, fog), c.a);
}
)";

/// Adds one face of the unit box: its outward normal `n` and the directions that are right and
/// up for someone looking at it from outside. Corners go counter-clockwise as that viewer sees
/// them, which is what GL's default front face keeps.
void AddFace(std::vector<float>& v, std::vector<unsigned short>& idx, glm::vec3 center, glm::vec3 n,
             glm::vec3 up) {
  const glm::vec3 right = glm::cross(up, -n);  // left-handed world: right = up x forward
  // Eight floats make a vertex, so the second face starts at 32 / 8 = 4.
  const auto base = static_cast<unsigned short>(v.size() / 8);
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const auto& c : corners) {
    // The corner signs are halved to give a face one unit wide, and mapped from -1..1 to 0..1 for
    // the texture coordinates: corner (-1, 1) gets (0, 1).
    const glm::vec3 p = center + right * (0.5f * c[0]) + up * (0.5f * c[1]);
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, 0.5f * (c[0] + 1), 0.5f * (c[1] + 1)});
  }
  // Two triangles, 0-1-2 and 0-2-3, that keep the corners' winding.
  idx.insert(idx.end(),
             {base, static_cast<unsigned short>(base + 1), static_cast<unsigned short>(base + 2),
              base, static_cast<unsigned short>(base + 2), static_cast<unsigned short>(base + 3)});
}

// Factor for the light colour, from 1 (full) down to 1 - flickerAmount.
float Flicker(const RenderSettings& s, double time) {
  if (s.flickerAmount <= 0.0f)
    return 1.0f;
  // Two detuned waves and a rare deeper dip read as an unsteady bulb, not a pulse.
  const double w = 2.0 * 3.14159265358979 * static_cast<double>(s.flickerSpeed) * time;
  const double wave = 0.6 * std::sin(w) + 0.4 * std::sin(2.37 * w + 1.7);
  // The high power keeps just the wave's peaks: a sine of 0.9 is already down to about 0.08.
  // Negative halves are cut to 0 first, as an even power would turn them into dips too.
  const double dip = std::pow(std::max(0.0, std::sin(0.31 * w + 0.5)), 24.0);
  // The waves give 0 to 0.5 and the dip up to 0.5 more. With wave 0, no dip and flickerAmount 0.4,
  // the amount is 0.25 and the result 0.9.
  const double amount = std::clamp(0.25 * (wave + 1.0) + 0.5 * dip, 0.0, 1.0);
  return 1.0f - std::clamp(s.flickerAmount, 0.0f, 1.0f) * static_cast<float>(amount);
}

}  // namespace

/// Everything that can share one instanced draw.
struct GlSceneRenderer::Batch {
  MeshKind mesh = MeshKind::kBox;
  unsigned texture = 0;
  TextureSampling sampling = TextureSampling::kSurface;
  bool unlit = false;
  /// Clear pixels to leave out: drawn with the discarding shader, after the solid batches.
  bool cutout = false;

  // Serves both as the map's order and as the equality that merges see-through neighbours. A new
  // field that affects drawing must be added here, or pieces that differ in it would share a draw.
  auto Key() const {
    return std::make_tuple(cutout, static_cast<int>(mesh), texture, static_cast<int>(sampling),
                           unlit);
  }
  bool operator<(const Batch& o) const { return Key() < o.Key(); }
  bool operator==(const Batch& o) const { return Key() == o.Key(); }
};

bool GlSceneRenderer::SceneProgram::Build(const char* name, bool cutout, std::string* error) {
  // The define lands after the version line, which `GlProgram` adds in front. The solid variant
  // has no discard, so the GPU can reject hidden pixels before shading them.
  const std::string fragment =
      cutout ? std::string("#define ALPHA_CUTOUT\n") + kFragmentShader : kFragmentShader;
  if (!program.Build(name, kVertexShader, fragment, error))
    return false;
  uViewProjection = program.Uniform("uViewProjection");
  uTexture = program.Uniform("uTexture");
  uUnlit = program.Uniform("uUnlit");
  uCameraPosition = program.Uniform("uCameraPosition");
  uAmbient = program.Uniform("uAmbient");
  uLightColor = program.Uniform("uLightColor");
  uLightRange = program.Uniform("uLightRange");
  uFogColor = program.Uniform("uFogColor");
  uFogRange = program.Uniform("uFogRange");
  uFogOn = program.Uniform("uFogOn");
  uAlphaCutoff = program.Uniform("uAlphaCutoff");
  return true;
}

// On failure this frees nothing itself; `GlRenderer::Init` then calls `Shutdown`, which reaches
// `Destroy`.
bool GlSceneRenderer::Init(std::string* error) {
  if (!opaqueProgram_.Build("scene", false, error) ||
      !cutoutProgram_.Build("scene cut-out", true, error))
    return false;

  // Must exist before `BuildMesh`, which binds it.
  glGenBuffers(1, &instanceBuffer_);

  std::vector<float> v;
  std::vector<unsigned short> idx;
  const glm::vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
  // Faces share no vertices, since each needs its own normal: 24 vertices and 36 indices for the
  // box.
  AddFace(v, idx, 0.5f * Z, Z, Y);
  AddFace(v, idx, -0.5f * Z, -Z, Y);
  AddFace(v, idx, 0.5f * X, X, Y);
  AddFace(v, idx, -0.5f * X, -X, Y);
  // Top and bottom take their up direction along Z, because Y is parallel to their normal and the
  // cross product in `AddFace` would be zero.
  AddFace(v, idx, 0.5f * Y, Y, Z);
  AddFace(v, idx, -0.5f * Y, -Y, -Z);
  BuildMesh(box_, v, idx);

  // Index bases are counted from the vertex list, so it must be empty for the quad to start at 0.
  v.clear();
  idx.clear();
  AddFace(v, idx, glm::vec3(0.0f), -Z, Y);  // in the XY plane, facing -Z
  BuildMesh(quad_, v, idx);
  return true;
}

void GlSceneRenderer::BuildMesh(Mesh& mesh, const std::vector<float>& vertices,
                                const std::vector<unsigned short>& indices) {
  glGenVertexArrays(1, &mesh.vao);
  // The vertex array records the attribute setup and the index buffer binding made while it is
  // bound, so it is bound first and released last.
  glBindVertexArray(mesh.vao);
  glGenBuffers(1, &mesh.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
               vertices.data(), GL_STATIC_DRAW);
  // 32 bytes per vertex: position at 0, normal at 12, texture coordinates at 24.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(6 * sizeof(float)));
  glGenBuffers(1, &mesh.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned short)), indices.data(),
               GL_STATIC_DRAW);
  mesh.indexCount = static_cast<int>(indices.size());
  // The instance attributes: a matrix in four columns, the colour, the texture transform.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (GLuint location = 3; location <= 8; ++location) {
    glEnableVertexAttribArray(location);
    // Divisor 1 advances the attribute once per instance instead of once per vertex. The pointers
    // are left to `DrawInstances`, as they depend on where a run starts.
    glVertexAttribDivisor(location, 1);
  }
  glBindVertexArray(0);
}

void GlSceneRenderer::Destroy() {
  // Handles are zeroed after deletion, so a second call, or one after a half-finished `Init`,
  // finds nothing to delete twice.
  for (Mesh* mesh : {&box_, &quad_}) {
    if (mesh->vao != 0)
      glDeleteVertexArrays(1, &mesh->vao);
    if (mesh->vertexBuffer != 0)
      glDeleteBuffers(1, &mesh->vertexBuffer);
    if (mesh->indexBuffer != 0)
      glDeleteBuffers(1, &mesh->indexBuffer);
    *mesh = {};
  }
  if (instanceBuffer_ != 0)
    glDeleteBuffers(1, &instanceBuffer_);
  instanceBuffer_ = 0;
  // The capacity describes the deleted buffer's storage and has to go with it.
  instanceCapacity_ = 0;
  opaqueProgram_.program.Destroy();
  cutoutProgram_.program.Destroy();
}

void GlSceneRenderer::Draw(Engine& engine, GlTextureCache& textures, int width, int height,
                           GlFrameStats& stats) {
  RenderSystem& render = engine.render();
  glViewport(0, 0, width, height);
  // `glClear` obeys the depth mask, so with writes off the depth clear would do nothing.
  glDepthMask(GL_TRUE);
  const Camera* main = render.mainCamera();
  // The main camera's colour fills the window once for the whole frame; without a main camera it
  // is opaque black.
  const glm::vec4 clear = main ? main->clearColor : glm::vec4(0, 0, 0, 1);
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (Camera* camera : render.CamerasByDepth()) {
    // Each camera draws over the ones before it, so only depth starts afresh.
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawCamera(engine, *camera, textures, stats);
    ++stats.cameras;
  }
}

// Expects the depth buffer freshly cleared. Leaves depth writes on and blending off for the next
// camera, while the program and sampler stay bound until `GlRenderer::Draw` resets them.
void GlSceneRenderer::DrawCamera(Engine& engine, const Camera& camera, GlTextureCache& textures,
                                 GlFrameStats& stats) {
  const RenderSettings& settings = engine.render().settings();
  const glm::vec3 eye = camera.transform().position();

  // 1. Sort what is in view into opaque batches and see-through pieces.
  struct Piece {
    // A piece carries its batch along because distance alone decides its place. `Near` needs none,
    // as its batch is the map key.
    Batch batch;
    Instance instance;
    float distance;
  };
  struct Near {
    float distance;
    Instance instance;
  };
  std::map<Batch, std::vector<Near>> opaque;
  std::vector<Piece> transparent;
  for (Renderer* renderer : engine.render().ActiveRenderers()) {
    if (!renderer->IsVisibleFrom(camera))
      continue;
    const Material* material = renderer->material.get();
    static const Material kDefaultMaterial;
    if (material == nullptr)
      material = &kDefaultMaterial;
    const glm::mat4 placement = renderer->transform().localToWorldMatrix();

    Batch batch;
    batch.unlit = material->unlit;
    Instance instance;
    std::shared_ptr<Texture> texture = material->texture;
    bool seeThrough = false;
    if (auto* mesh = dynamic_cast<MeshRenderer*>(renderer)) {
      batch.mesh = mesh->mesh;
      // A quad ignores its z size: a 0 there would flatten its normal, which lies along z, to
      // nothing.
      const glm::vec3 size =
          mesh->mesh == MeshKind::kQuad ? glm::vec3(mesh->size.x, mesh->size.y, 1.0f) : mesh->size;
      instance.model = glm::scale(placement, size);
      instance.color = material->color;
      instance.uvTransform = glm::vec4(material->offset, material->tiling);
    } else if (auto* spriteRenderer = dynamic_cast<SpriteRenderer*>(renderer)) {
      const Sprite* sprite = spriteRenderer->sprite.get();
      if (sprite == nullptr)
        continue;
      texture = sprite->texture;
      batch.mesh = MeshKind::kQuad;
      batch.sampling = TextureSampling::kPixelArt;
      const glm::vec2 size = spriteRenderer->size();
      glm::mat4 model = placement;
      // Mirroring comes before the pivot shift in the product, so the shift is mirrored too: a
      // centre at x = 0.5 lands at -0.5, as in `SpriteRenderer::localBounds`.
      if (spriteRenderer->flipX)
        model = glm::scale(model, glm::vec3(-1, 1, 1));
      model = glm::translate(model, glm::vec3((glm::vec2(0.5f) - sprite->pivot) * size, 0.0f));
      instance.model = glm::scale(model, glm::vec3(size, 1.0f));
      instance.color = spriteRenderer->color * material->color;
      // At least 1, so a texture without a size does not divide by zero.
      const float tw = texture ? static_cast<float>(std::max(texture->width(), 1)) : 1.0f;
      const float th = texture ? static_cast<float>(std::max(texture->height(), 1)) : 1.0f;
      const glm::vec4 r = sprite->rect;
      // The rect counts from the top, texture coordinates from the bottom. Rect (32, 0, 32, 16) in
      // a 64 by 64 texture gives offset (0.5, 0.75) and scale (0.5, 0.25).
      instance.uvTransform = texture
                                 ? glm::vec4(r.x / tw, 1.0f - (r.y + r.w) / th, r.z / tw, r.w / th)
                                 : glm::vec4(0, 0, 1, 1);
      // Sprites are blended whatever their pixels hold, so they are always sorted by distance and
      // write no depth.
      seeThrough = true;
    } else {
      continue;
    }
    const GlTextureCache::Entry& entry = textures.Get(texture, batch.sampling);
    batch.texture = entry.id;
    seeThrough = seeThrough || instance.color.a < 1.0f || entry.alpha == TextureAlpha::kBlended;
    // The unit meshes are centred on their origin, so the matrix's translation is the centre of
    // the drawn shape, with a sprite's pivot shift included.
    const glm::vec3 centre = glm::vec3(instance.model[3]);
    const float distance = glm::distance(centre, eye);
    if (seeThrough) {
      transparent.push_back({batch, instance, distance});
    } else {
      // Set only on this path. See-through pieces keep it false, though they too end up drawn with
      // the discarding program.
      batch.cutout = entry.alpha == TextureAlpha::kCutout;
      opaque[batch].push_back({distance, instance});
    }
  }
  // Far to near, since blending needs what lies behind to be there already. Pieces at equal
  // distance keep the order the renderers were listed in.
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const Piece& a, const Piece& b) { return a.distance > b.distance; });

  // 2. One upload for the whole view: solid batches first, nearest first and each near to far,
  // so that hidden pixels fail the depth test before they are shaded; then cut-out batches;
  // then the see-through pieces.
  std::vector<std::pair<float, const Batch*>> order;
  order.reserve(opaque.size());
  for (auto& [batch, list] : opaque) {
    std::sort(list.begin(), list.end(),
              [](const Near& a, const Near& b) { return a.distance < b.distance; });
    // After the sort the front is the nearest instance, and a list is created together with its
    // first entry, so it is not empty. The pointer to the key holds because map nodes do not move.
    order.push_back({list.front().distance, &batch});
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    // False sorts before true, which puts every solid batch ahead of the cut-out ones; distance
    // decides within each group.
    return std::make_pair(a.second->cutout, a.first) < std::make_pair(b.second->cutout, b.first);
  });
  std::vector<Instance> all;
  all.reserve(transparent.size() + 64);
  // A batch with its first instance in `all` and its instance count.
  std::vector<std::pair<Batch, std::pair<size_t, size_t>>> runs;
  size_t firstCutoutRun = 0;
  for (const auto& [nearest, batch] : order) {
    const std::vector<Near>& list = opaque.find(*batch)->second;
    if (!batch->cutout)
      firstCutoutRun = runs.size() + 1;
    runs.push_back({*batch, {all.size(), list.size()}});
    for (const Near& near : list)
      all.push_back(near.instance);
  }
  const size_t firstTransparentRun = runs.size();
  for (const Piece& piece : transparent) {
    // Merges direct neighbours only, to keep the far-to-near order: batches A A B A make three
    // runs. The size test stops the first piece from joining an opaque run.
    if (runs.size() > firstTransparentRun && runs.back().first == piece.batch) {
      ++runs.back().second.second;
    } else {
      runs.push_back({piece.batch, {all.size(), 1}});
    }
    all.push_back(piece.instance);
  }
  if (all.empty())
    return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const auto bytes = static_cast<GLsizeiptr>(all.size() * sizeof(Instance));
  // Counted in instances and at least doubled when it grows: from 100, a need of 120 gives 200 and
  // a need of 500 gives 500.
  if (all.size() > instanceCapacity_)
    instanceCapacity_ = std::max(all.size(), 2 * instanceCapacity_);
  // Fresh storage every time, so the driver need not wait for the last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)),
               nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, all.data());

  // 3. Shared state for this camera, in both programs.
  const glm::mat4 viewProjection = camera.viewProjectionMatrix();
  const glm::vec3 light = settings.lightColor * Flicker(settings, engine.time().unscaledTime());
  // Uniform values belong to a program, so each needs its own copy.
  for (const SceneProgram* p : {&opaqueProgram_, &cutoutProgram_}) {
    glUseProgram(p->program.id());
    glUniformMatrix4fv(p->uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(p->uTexture, 0);
    glUniform3fv(p->uCameraPosition, 1, glm::value_ptr(eye));
    glUniform3fv(p->uAmbient, 1, glm::value_ptr(settings.ambientColor));
    glUniform3fv(p->uLightColor, 1, glm::value_ptr(light));
    // The shader divides by the range, so it is kept above zero.
    glUniform1f(p->uLightRange, std::max(settings.lightRange, 0.001f));
    glUniform3fv(p->uFogColor, 1, glm::value_ptr(settings.fogColor));
    glUniform2f(p->uFogRange, settings.fogStart, settings.fogEnd);
    glUniform1f(p->uFogOn, settings.fog ? 1.0f : 0.0f);
    // Set again for each camera because the see-through step leaves 0.02 in the cut-out program.
    // The solid program has no such active uniform, and GL ignores a write to location -1.
    glUniform1f(p->uAlphaCutoff, 0.5f);
  }
  const SceneProgram* program = &opaqueProgram_;
  glUseProgram(program->program.id());
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  // Equal depth passes, so of two surfaces at the same depth the one drawn later shows.
  glDepthFunc(GL_LEQUAL);

  // 4. Solid and cut-out batches: depth written, no blending, clear pixels discarded.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (size_t i = 0; i < runs.size(); ++i) {
    // Without cut-out batches this index equals `firstTransparentRun`, so the switch still happens
    // before the first see-through run.
    if (i == firstCutoutRun && program != &cutoutProgram_) {
      program = &cutoutProgram_;
      glUseProgram(program->program.id());
    }
    if (i == firstTransparentRun) {
      // 5. See-through pieces, far to near: blended, depth tested but not written.
      glEnable(GL_BLEND);
      // Alpha has its own factors so that an opaque target stays opaque: 0.5 drawn over 1 gives
      // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      // Goes to the cut-out program, which is current by now; faint pixels that 0.5 would discard
      // are blended instead.
      glUniform1f(program->uAlphaCutoff, 0.02f);
    }
    const Batch& batch = runs[i].first;
    // Quads are one-sided walls, but a sprite is seen from whichever side the camera is on.
    if (batch.sampling == TextureSampling::kPixelArt) {
      // Culling would also drop flipped sprites, as mirroring reverses their winding.
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      glFrontFace(GL_CCW);
    }
    glUniform1f(program->uUnlit, batch.unlit ? 1.0f : 0.0f);
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    // A bound sampler overrides the texture's own filter settings, so one texture can be drawn
    // with either sampling.
    glBindSampler(0, textures.Sampler(batch.sampling));
    DrawInstances(batch.mesh == MeshKind::kBox ? box_ : quad_, runs[i].second.first,
                  runs[i].second.second, stats);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Draws `count` instances starting at `first`. GL 3.3 and GLES 3.0 have no draw call with a base
// instance, so the instance attributes are pointed at the run's first one instead.
void GlSceneRenderer::DrawInstances(const Mesh& mesh, size_t first, size_t count,
                                    GlFrameStats& stats) {
  glBindVertexArray(mesh.vao);
  // Each attribute pointer captures the buffer bound at that moment, so this must come before
  // them.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const GLsizei stride = sizeof(Instance);
  const size_t base = first * sizeof(Instance);
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + column * sizeof(glm::vec4)));
  }
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(Instance, color)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(Instance, uvTransform)));
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                          static_cast<GLsizei>(count));
  ++stats.sceneDraws;
  stats.instances += static_cast<int>(count);
}

}  // namespace eng
