/*
 * Keeps the lists of enabled cameras and renderers and answers what is to be drawn and from which
 * camera. Cameras and renderers add themselves when enabled and remove themselves when disabled,
 * yet the queries still filter, since a handle's target may be gone or inactive. Screen size and
 * sleep timeout are not stored here but read from and written to the devices' screen.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Devices.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

constexpr const char* kMainCameraTag = "MainCamera";

template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T& item) {
  // Also drops handles whose target is gone.
  std::erase_if(list, [&](const Ref<T>& r) { return r.get() == nullptr || r.get() == &item; });
}

}  // namespace

RenderSystem::RenderSystem(Engine& engine) : engine_(engine), textures_(*this) {}
RenderSystem::~RenderSystem() = default;

void RenderSystem::SetScreenSize(int width, int height) {
  Screen& screen = engine_.devices().screen();
  screen.width = std::max(1, width);
  screen.height = std::max(1, height);
}

// A minimised window may report 0: the cameras must still not divide by it.
int RenderSystem::screenWidth() const {
  return std::max(1, engine_.devices().screen().width);
}
int RenderSystem::screenHeight() const {
  return std::max(1, engine_.devices().screen().height);
}

void RenderSystem::SetSleepTimeout(int seconds) {
  engine_.devices().screen().sleepTimeout = seconds;
}
int RenderSystem::sleepTimeout() const {
  return engine_.devices().screen().sleepTimeout;
}

Camera* RenderSystem::mainCamera() const {
  Camera* first = nullptr;
  for (const Ref<Camera>& ref : cameras_) {
    Camera* camera = ref.get();
    if (camera == nullptr || !camera->isActiveAndEnabled())
      continue;
    // A tagged camera wins at once, even when an untagged one was found earlier in the list.
    if (camera->gameObject().CompareTag(kMainCameraTag))
      return camera;
    if (first == nullptr)
      first = camera;
  }
  return first;
}

std::vector<Camera*> RenderSystem::CamerasByDepth() const {
  std::vector<Camera*> found;
  for (const Ref<Camera>& ref : cameras_) {
    if (Camera* camera = ref.get(); camera != nullptr && camera->isActiveAndEnabled()) {
      found.push_back(camera);
    }
  }
  // The sort must be stable so that equal depths keep their enable order: A, B, C with depths 1,
  // 0, 1 come out as B, A, C.
  std::stable_sort(found.begin(), found.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return found;
}

std::vector<Renderer*> RenderSystem::ActiveRenderers() const {
  std::vector<Renderer*> found;
  found.reserve(renderers_.size());
  for (const Ref<Renderer>& ref : renderers_) {
    if (Renderer* r = ref.get(); r != nullptr && r->isActiveAndEnabled())
      found.push_back(r);
  }
  return found;
}

std::optional<Texture> RenderSystem::DecodeImage(const std::vector<std::uint8_t>& bytes,
                                                 std::string* error) const {
  if (!decoder_) {
    if (error != nullptr)
      *error = "no image decoder";
    return std::nullopt;
  }
  // The decoder gets a local string, so it has somewhere to write even when the caller passed
  // null, and a failure without a message still reports a general one.
  std::string reason;
  std::optional<Texture> decoded = decoder_(bytes, &reason);
  if (!decoded && error != nullptr)
    *error = reason.empty() ? "image could not be decoded" : reason;
  return decoded;
}

void RenderSystem::AddCamera(Camera& camera) {
  // Removing first leaves one entry per camera and moves one that is added again to the end, which
  // decides its place among equal depths.
  RemoveFrom(cameras_, camera);
  cameras_.emplace_back(camera);
}

void RenderSystem::RemoveCamera(Camera& camera) {
  RemoveFrom(cameras_, camera);
}

void RenderSystem::AddRenderer(Renderer& renderer) {
  RemoveFrom(renderers_, renderer);
  renderers_.emplace_back(renderer);
}

void RenderSystem::RemoveRenderer(Renderer& renderer) {
  RemoveFrom(renderers_, renderer);
}

}  // namespace eng
