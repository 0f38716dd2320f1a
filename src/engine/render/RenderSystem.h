#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/platform/Screen.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureCache.h"

namespace eng {

class Camera;
class Engine;
class Renderer;

/// What is to be drawn, without drawing it: the screen, the enabled cameras and renderers, the
/// image decoder and the loaded textures. The GL renderer added by the
/// window build reads this after every frame; headless nothing reads it and nothing is lost.
class RenderSystem : public EngineSystem {
 public:
  /// `sleepTimeout` values: the screen never dims, or the device's own setting decides.
  static constexpr int kSleepNever = Screen::kNeverSleep;
  static constexpr int kSleepSystemSetting = Screen::kSystemSetting;

  explicit RenderSystem(Engine& engine);
  ~RenderSystem() override;

  // Screen. The size and sleep setting live on the devices' `Screen`, which the window's
  // resize events update, so the cameras always see the real drawable size.
  /// [pixels] sets the drawable size; values below 1 are taken as 1. Default 1280 x 720.
  void SetScreenSize(int width, int height);
  /// [pixels, >= 1]
  int screenWidth() const;
  /// [pixels, >= 1]
  int screenHeight() const;
  /// [seconds] idle time before the device may dim the screen, or `kSleepNever` /
  /// `kSleepSystemSetting`.
  void SetSleepTimeout(int seconds);
  int sleepTimeout() const;

  // Cameras and renderers.
  /// The enabled camera whose object is tagged "MainCamera", else the first enabled camera,
  /// else null.
  Camera* mainCamera() const;
  /// Enabled cameras in draw order (ascending `depth`, then the order they were enabled).
  std::vector<Camera*> CamerasByDepth() const;
  /// Renderers that are enabled on active objects, in the order they were enabled.
  std::vector<Renderer*> ActiveRenderers() const;

  // Images.
  /// Installed by the window back end; an empty one removes the decoder.
  void SetImageDecoder(ImageDecoder decoder) { decoder_ = std::move(decoder); }
  bool hasImageDecoder() const { return static_cast<bool>(decoder_); }
  /// Decodes image bytes with the installed decoder; without one fails with "no image decoder".
  std::optional<Texture> DecodeImage(const std::vector<std::uint8_t>& bytes,
                                     std::string* error) const;
  TextureCache& textures() { return textures_; }

  /// Fog and lighting for the GL renderer; headless it is only kept.
  RenderSettings& settings() { return settings_; }
  const RenderSettings& settings() const { return settings_; }

 private:
  friend class Camera;
  friend class Renderer;

  void AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);
  void AddRenderer(Renderer& renderer);
  void RemoveRenderer(Renderer& renderer);

  Engine& engine_;
  std::vector<Ref<Camera>> cameras_;  // enable order
  std::vector<Ref<Renderer>> renderers_;
  ImageDecoder decoder_;
  TextureCache textures_;
  RenderSettings settings_;
};

}  // namespace eng
