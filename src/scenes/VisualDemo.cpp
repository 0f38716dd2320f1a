/*
 * Builds a walkable three-room demo from code: textures and a sound are computed first, then solid
 * boxes, a player with a camera, a figure, a circling orb and a screen overlay are put together.
 * `BuildDemo` runs the steps in order, since later ones need objects made earlier: the walker
 * needs the body and camera, and the overlay needs the orb. At run time the walker turns input
 * into velocity, while the orb and the round gauge each work out the same angle from the engine's
 * clock, so they agree without exchanging it.
 */
#include "scenes/VisualDemo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Devices.h"
#include "engine/platform/KeyCode.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/UiKit.h"

namespace orbel {

namespace {

using eng::Texture;

constexpr float kRoomWidth = 10.0f;  // [units] along X, centred on x = 0
constexpr float kRoomDepth = 10.0f;  // [units] along Z, rooms follow each other from z = 0
constexpr float kRoomHeight = 3.0f;  // [units]
constexpr float kWallThickness = 0.2f;
constexpr int kRoomCount = 3;
// The doorway spans x = 1.5 to 3.5 in a wall from -5 to 5. Its right side has to stay below half
// the room width and its height below the room height, or `CrossWall` gets pieces with no size.
constexpr float kDoorLeft = 1.5f;     // [units] x of the doorways' left side
constexpr float kDoorWidth = 2.0f;    // [units]
constexpr float kDoorHeight = 2.2f;   // [units]
constexpr float kEyeHeight = 1.6f;    // [units] above the player's feet
constexpr float kTextureUnit = 2.0f;  // [units] one repetition of a wall texture

// ---------------------------------------------------------------------------------------------
// Pictures, drawn in code so the demo needs no files.

/// A repeatable hash noise in [0, 1).
float Noise(int x, int y, int seed) {
  // Unsigned arithmetic, so overflow wraps by definition and the same inputs give the same value
  // on every run.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // Only the low 16 bits are kept: the largest result is 65535 / 65536, just under 1.
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65536.0f;
}

// Calls `pixel(x, y)` for each pixel, row by row, and stores its RGBA colour as four bytes. The
// callback has to return a `glm::vec4` with channels meant for 0 to 1.
template <class Fn>
std::shared_ptr<Texture> Paint(int w, int h, const char* name, Fn&& pixel) {
  std::vector<std::uint8_t> rgba(static_cast<size_t>(w * h * 4));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Clamped before the conversion, because a channel above 1 would not fit in a byte. Rounding
      // then takes 0.5 to 128.
      const glm::vec4 c = glm::clamp(pixel(x, y), glm::vec4(0.0f), glm::vec4(1.0f));
      for (int k = 0; k < 4; ++k) {
        rgba[static_cast<size_t>((y * w + x) * 4 + k)] =
            static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
      }
    }
  }
  return std::make_shared<Texture>(w, h, std::move(rgba), name);
}

std::shared_ptr<Texture> BrickTexture() {
  return Paint(64, 64, "brick", [](int x, int y) {
    const int row = y / 16;
    // Bricks are 32 pixels wide and 16 high, and odd rows shift by half a brick. At x = 16, y = 20
    // the row is 1 and bx is (16 + 16) % 32 = 0, a mortar joint. The picture holds two bricks
    // across and an even number of rows, so the joints carry on when it repeats.
    const int bx = (x + (row % 2) * 16) % 32;
    const bool mortar = y % 16 < 2 || bx < 2;
    // The first term varies from pixel to pixel, the second is constant over a brick, so
    // neighbouring bricks differ in shade. Together they stay below 0.35. Each use of `Noise` here
    // and in the other textures has its own seed, which keeps the patterns unrelated.
    const float n = Noise(x, y, 1) * 0.15f + Noise((x + (row % 2) * 16) / 32, row, 2) * 0.2f;
    if (mortar)
      return glm::vec4(0.55f + n * 0.3f, 0.53f + n * 0.3f, 0.5f, 1.0f);
    return glm::vec4(0.55f + n, 0.22f + n * 0.5f, 0.16f + n * 0.3f, 1.0f);
  });
}

std::shared_ptr<Texture> TileTexture() {
  return Paint(64, 64, "tiles", [](int x, int y) {
    const bool grout = x % 16 < 1 || y % 16 < 1;
    // Dividing by 16 gives the whole tile one shade, up to 0.12 brighter; the per-pixel grain adds
    // at most 0.05.
    const float n = Noise(x / 16, y / 16, 3) * 0.12f + Noise(x, y, 4) * 0.05f;
    if (grout)
      return glm::vec4(0.2f, 0.22f, 0.2f, 1.0f);
    return glm::vec4(0.35f + n, 0.55f + n, 0.42f + n, 1.0f);
  });
}

std::shared_ptr<Texture> WoodTexture() {
  return Paint(64, 64, "wood", [](int x, int y) {
    const int plank = x / 16;
    // A wave along the plank, one cycle in about 18 pixels (2 pi / 0.35). The noise gives each
    // plank its own phase, so the grain does not line up across gaps, and the x term slants the
    // lines. The result lies between 0 and 1.
    const float grain =
        0.5f + 0.5f * std::sin(static_cast<float>(y) * 0.35f + Noise(plank, 0, 5) * 6.0f +
                               static_cast<float>(x % 16) * 0.4f);
    const bool gap = x % 16 == 0;
    const float n = Noise(plank, 1, 6) * 0.1f + grain * 0.08f;
    if (gap)
      return glm::vec4(0.15f, 0.09f, 0.05f, 1.0f);
    return glm::vec4(0.45f + n, 0.3f + n * 0.7f, 0.16f + n * 0.4f, 1.0f);
  });
}

std::shared_ptr<Texture> FloorTexture() {
  return Paint(32, 32, "linoleum", [](int x, int y) {
    // Two 16-pixel squares each way, so the checker continues across repetitions. With 2 units to
    // a repetition, a square is 1 unit wide on the floor.
    const bool dark = ((x / 16) + (y / 16)) % 2 == 0;
    const float n = Noise(x, y, 7) * 0.06f;
    return dark ? glm::vec4(0.3f + n, 0.3f + n, 0.32f + n, 1.0f)
                : glm::vec4(0.62f + n, 0.58f + n, 0.48f + n, 1.0f);
  });
}

std::shared_ptr<Texture> CeilingTexture() {
  return Paint(32, 32, "ceiling", [](int x, int y) {
    // Only the first column and the first row are seam; the next repetition closes the panel's
    // other two sides.
    const bool seam = x % 32 == 0 || y % 32 == 0;
    const float n = Noise(x, y, 8) * 0.08f;
    return seam ? glm::vec4(0.4f, 0.4f, 0.4f, 1.0f) : glm::vec4(0.75f + n, 0.75f + n, 0.7f, 1.0f);
  });
}

/// A small pale figure with dark eyes on a clear background (16 x 24, pixel art).
std::shared_ptr<Texture> FigureTexture() {
  static const char* kRows[24] = {
      "......####......", ".....######.....", "....########....", "....##.##.##....",
      "....#..##..#....", "....########....", "....###..###....", ".....######.....",
      "......####......", "...##########...", "..############..", ".##############.",
      ".###.######.###.", ".##..######..##.", ".##..######..##.", ".....######.....",
      ".....######.....", ".....######.....", ".....##..##.....", ".....##..##.....",
      ".....##..##.....", ".....##..##.....", "....###..###....", "....###..###....",
  };
  // The size has to match the table: 24 rows of 16 characters, indexed without a check.
  return Paint(16, 24, "figure", [](int x, int y) {
    const char c = kRows[y][x];
    if (c == '#')
      return glm::vec4(0.85f, 0.86f, 0.9f, 1.0f);
    // Eye holes inside the head read dark, the rest is clear.
    if (y >= 3 && y <= 6 && x >= 4 && x <= 11)
      return glm::vec4(0.05f, 0.0f, 0.0f, 1.0f);
    return glm::vec4(0.0f);
  });
}

/// A notebook icon for the screen (32 x 32) with soft clear corners.
std::shared_ptr<Texture> NotebookTexture() {
  return Paint(32, 32, "notebook", [](int x, int y) {
    // Distance outside the span 3 to 28 on this axis, zero inside it. Combined with dy it gives
    // the distance to the inner square, which rounds the corners.
    const float dx = std::max({3.0f - static_cast<float>(x), static_cast<float>(x) - 28.0f, 0.0f});
    const float dy = std::max({3.0f - static_cast<float>(y), static_cast<float>(y) - 28.0f, 0.0f});
    const float corner = std::sqrt(dx * dx + dy * dy);
    // Pixel (0, 0) is about 4.24 away and fully clear, (1, 1) is about 2.83 away with alpha 0.67,
    // and the middle of an edge, 3 away, gets 0.5.
    const float alpha = std::clamp(3.5f - corner, 0.0f, 1.0f);
    glm::vec4 c{0.2f, 0.35f, 0.75f, alpha};  // cover
    // Later layers overwrite earlier ones: the page covers the cover, and the ruled lines (y = 9,
    // 13, 17, 21, 25) cover the page. Each keeps the same alpha, so the rounded outline is
    // unaffected.
    if (x >= 8 && x <= 27 && y >= 6 && y <= 25)
      c = glm::vec4(0.95f, 0.95f, 0.9f, alpha);
    if (x >= 8 && x <= 27 && y >= 6 && y <= 25 && y % 4 == 1)
      c = glm::vec4(0.5f, 0.6f, 0.9f, alpha);
    if (x >= 3 && x <= 5 && y % 4 < 2)
      c = glm::vec4(0.8f, 0.8f, 0.85f, alpha);  // rings
    return c;
  });
}

/// One second of a low hum with a slow wobble, mono, that loops without a click.
std::shared_ptr<eng::AudioClip> HumClip() {
  constexpr int kRate = 22050;
  std::vector<float> samples(kRate);
  constexpr double kTwoPi = 6.283185307179586;
  for (int i = 0; i < kRate; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Whole numbers of cycles per second, so the end meets the start.
    const double wobble = 0.6 + 0.4 * std::sin(kTwoPi * 2.0 * t);
    // The wobble runs from 0.2 to 1, so the peak is at most 0.35 x 1.4 = 0.49, well inside the -1
    // to 1 sample range.
    samples[static_cast<size_t>(i)] = static_cast<float>(
        0.35 * wobble * (std::sin(kTwoPi * 220.0 * t) + 0.4 * std::sin(kTwoPi * 330.0 * t)));
  }
  return eng::AudioClip::FromSamples("hum", std::move(samples), 1, kRate);
}

// ---------------------------------------------------------------------------------------------
// Behaviours.

/// Walks its object with "Horizontal"/"Vertical" by setting its rigid body's velocity, turns it
/// with "Mouse X" and tilts the camera child with "Mouse Y". Captures the pointer at the start
/// and again on a click after Escape freed it.
class DemoWalker final : public eng::Component {
 public:
  eng::Ref<eng::RigidBody> body;
  eng::Ref<eng::Transform> head;
  float speed = 3.5f;               // [units/s]
  float degreesPerAxisUnit = 2.0f;  // [degrees] turn per unit of "Mouse X"/"Mouse Y"

 protected:
  void Start() override { Capture(); }

  void Update() override {
    eng::Devices& devices = engine().devices();
    if (devices.cursor().lockState != eng::CursorLockMode::kLocked &&
        devices.GetMouseButtonDown(0)) {
      Capture();
    }
    yaw_ += devices.GetAxis("Mouse X") * degreesPerAxisUnit;
    // The angles are kept in fields and not read back from the transform, so the limit of 80
    // degrees either way holds and the view cannot tip over.
    pitch_ = std::clamp(pitch_ - devices.GetAxis("Mouse Y") * degreesPerAxisUnit, -80.0f, 80.0f);
    // Only the heading goes on the body and the tilt on the head, so looking up or down does not
    // change the walking direction. The turn comes before the move below, which therefore uses
    // this frame's heading.
    transform().SetEulerAngles({0.0f, yaw_, 0.0f});
    if (head)
      head->SetLocalEulerAngles({pitch_, 0.0f, 0.0f});

    glm::vec3 move = transform().right() * devices.GetAxis("Horizontal") +
                     transform().forward() * devices.GetAxis("Vertical");
    move.y = 0.0f;
    // Two full axes add up to a length of about 1.41, which would make diagonals faster. Shorter
    // vectors are left alone, so a half-pushed stick still walks at half speed.
    if (glm::length(move) > 1.0f)
      move = glm::normalize(move);
    if (body) {
      // The vertical speed is carried over; writing zero here would cancel gravity's pull every
      // frame.
      const float fall = body->velocity().y;
      body->SetVelocity(glm::vec3(move.x * speed, fall, move.z * speed));
    }
  }

 private:
  void Capture() {
    engine().devices().cursor().lockState = eng::CursorLockMode::kLocked;
    engine().devices().cursor().visible = false;
  }

  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
};

/// Turns its object about the vertical so its picture faces the main camera.
class FaceCamera final : public eng::Component {
 protected:
  // Runs after the `Update` calls, so it sees where things moved this frame. With no main camera
  // the object keeps its heading.
  void LateUpdate() override {
    const eng::Camera* camera = engine().render().mainCamera();
    if (camera == nullptr)
      return;
    glm::vec3 away = transform().position() - camera->transform().position();
    // Dropping the height difference keeps the picture upright. If the camera is straight above or
    // below, no direction is left to look along, so the turn is skipped.
    away.y = 0.0f;
    if (glm::length(away) < 1e-4f)
      return;
    // A sprite shows its front towards -Z, so its forward points away from the viewer.
    transform().LookAt(transform().position() + away);
  }
};

/// Moves its object round a circle in the horizontal plane.
class CircleMover final : public eng::Component {
 public:
  glm::vec3 centre{0.0f};
  float radius = 3.0f;        // [units]
  float angularSpeed = 0.8f;  // [radians/s]

 protected:
  void Update() override {
    // The angle comes from total time, not from added steps, so frame rate causes no drift. At 0.8
    // radians/s a circle takes about 7.9 seconds.
    const float a = static_cast<float>(engine().time().time()) * angularSpeed;
    transform().SetPosition(centre + radius * glm::vec3(std::cos(a), 0.0f, std::sin(a)));
  }
};

/// Shows the frame rate, refreshed twice a second, and turns the round gauge with the orb.
class DemoHud final : public eng::Component {
 public:
  eng::Ref<eng::Text> rate;
  eng::Ref<eng::Image> gauge;
  eng::Ref<CircleMover> orb;

 protected:
  void Update() override {
    frames_ += 1;
    // Unscaled time, so slowing or pausing the game clock does not distort the rate.
    elapsed_ += engine().time().unscaledDeltaTime();
    if (rate && elapsed_ >= 0.5f) {
      // An average over the interval: 30 frames in 0.5 seconds read as 60 fps. The test above also
      // rules out a division by zero.
      rate->text = fmt::format("{:.0f} fps", static_cast<float>(frames_) / elapsed_);
      frames_ = 0;
      elapsed_ = 0.0f;
    }
    if (gauge && orb) {
      // The same angle as in `CircleMover::Update`, counted in turns; the gauge shows the
      // fractional part. After 10 seconds this is 10 x 0.8 / 6.283 = 1.27 turns, a fill of 0.27. A
      // change to the orb's formula has to be made here as well.
      const float turn =
          static_cast<float>(engine().time().time()) * orb->angularSpeed / 6.2831853f;
      gauge->fillAmount = turn - std::floor(turn);
    }
  }

 private:
  int frames_ = 0;
  float elapsed_ = 0.0f;
};

// ---------------------------------------------------------------------------------------------
// Building.

std::shared_ptr<eng::Material> WallMaterial(const std::shared_ptr<Texture>& texture,
                                            glm::vec2 faceSize) {
  // Each face gets a material of its own because the tiling depends on its size, while the texture
  // is shared. A 10 x 3 face repeats it 5 times across and 1.5 times up, so the pattern keeps one
  // scale on every wall.
  auto m = eng::Material::Make(texture->name(), texture);
  m->tiling = faceSize / kTextureUnit;
  return m;
}

/// A box that is drawn and collided with.
eng::GameObject& Solid(eng::Scene& scene, const std::string& name, glm::vec3 centre, glm::vec3 size,
                       std::shared_ptr<eng::Material> material) {
  auto& o = scene.CreateObject(name);
  o.transform().SetPosition(centre);
  auto& mesh = o.AddComponent<eng::MeshRenderer>();
  // The drawn box and the collider take the same size, both around the object's position, so what
  // is seen is what blocks.
  mesh.size = size;
  mesh.material = std::move(material);
  o.AddComponent<eng::BoxCollider>().SetSize(size);
  return o;
}

/// A wall across the rooms (along X) at `z`, with the doorway cut out when asked.
void CrossWall(eng::Scene& scene, const std::string& name, float z,
               const std::shared_ptr<Texture>& texture, bool doorway) {
  const float half = 0.5f * kRoomWidth;
  const float y = 0.5f * kRoomHeight;
  if (!doorway) {
    // One wall thickness wider than the room, so the ends reach the outer faces of the side walls,
    // whose centres lie on the room's edge.
    const glm::vec3 size{kRoomWidth + kWallThickness, kRoomHeight, kWallThickness};
    Solid(scene, name, {0, y, z}, size, WallMaterial(texture, {size.x, size.y}));
    return;
  }
  // With the present sizes the left piece is 6.5 wide, centred on x = -1.75, the right one 1.5
  // wide, centred on 4.25, and the lintel 2 x 0.8, centred on (2.5, 2.6).
  const float leftWidth = kDoorLeft + half;
  const float rightStart = kDoorLeft + kDoorWidth;
  const float rightWidth = half - rightStart;
  const glm::vec3 left{leftWidth, kRoomHeight, kWallThickness};
  const glm::vec3 right{rightWidth, kRoomHeight, kWallThickness};
  const glm::vec3 lintel{kDoorWidth, kRoomHeight - kDoorHeight, kWallThickness};
  Solid(scene, name + " Left", {-half + 0.5f * leftWidth, y, z}, left,
        WallMaterial(texture, {left.x, left.y}));
  Solid(scene, name + " Right", {rightStart + 0.5f * rightWidth, y, z}, right,
        WallMaterial(texture, {right.x, right.y}));
  Solid(scene, name + " Lintel", {kDoorLeft + 0.5f * kDoorWidth, kDoorHeight + 0.5f * lintel.y, z},
        lintel, WallMaterial(texture, {lintel.x, lintel.y}));
}

void BuildScreen(eng::Scene& scene, CircleMover& orb) {
  auto& canvasObject = ui::CanvasRoot(scene, "Canvas");
  const glm::vec2 topLeft{0, 1}, topRight{1, 1}, bottomRight{1, 0};

  auto& title = ui::Label(scene, canvasObject, "Title", topLeft, {24, -20}, {700, 44},
                          "Orbel - visual demo", 32);
  title.fontStyle = eng::FontStyle::kBold;
  title.color = {0.92f, 0.9f, 0.82f, 1.0f};

  auto& help = ui::Label(scene, canvasObject, "Help", topLeft, {26, -66}, {700, 60},
                         "WASD to walk, mouse to look.\n"
                         "Escape frees the mouse, a click takes it back.",
                         18);
  help.color = {0.75f, 0.75f, 0.72f, 1.0f};

  // Starts empty; `DemoHud` fills it in after the first half second.
  auto& rate = ui::Label(scene, canvasObject, "Frame Rate", topRight, {-20, -20}, {200, 30}, "", 18,
                         eng::TextAnchor::kUpperRight);
  rate.color = {0.6f, 0.9f, 0.6f, 1.0f};

  auto& notebook =
      ui::Picture(scene, canvasObject, "Notebook", bottomRight, {-24, 24}, {96, 96}, {1, 1, 1, 1});
  notebook.sprite = eng::Sprite::FromTexture(NotebookTexture());
  notebook.raycastTarget = false;

  auto& gaugeBack = ui::Picture(scene, canvasObject, "Gauge Back", bottomRight, {-140, 36},
                                {72, 72}, {0.1f, 0.1f, 0.12f, 0.6f});
  gaugeBack.raycastTarget = false;
  // Made after its backing so that it draws on top. Both are centred 176 units from the right and
  // 72 from the bottom, leaving a rim of 6 units; a change to one size needs new offsets to keep
  // that.
  auto& gauge = ui::Picture(scene, canvasObject, "Gauge", bottomRight, {-146, 42}, {60, 60},
                            {0.95f, 0.8f, 0.3f, 0.9f});
  gauge.type = eng::ImageType::kFilled;
  gauge.fillMethod = eng::FillMethod::kRadial360;
  gauge.raycastTarget = false;

  auto& hud = canvasObject.AddComponent<DemoHud>();
  hud.rate = rate;
  hud.gauge = gauge;
  hud.orb = orb;
}

void BuildDemo(eng::Scene& scene) {
  eng::RenderSettings& mood = scene.engine().render().settings();
  // These settings belong to the engine's renderer, not to the scene, so they are reset before
  // use; otherwise values set earlier would carry over.
  mood = eng::RenderSettings{};
  mood.fogStart = 3.0f;
  mood.fogEnd = 24.0f;

  // 1. Rooms: floor, ceiling, and walls with a different surface in each room.
  const float length = kRoomDepth * kRoomCount;
  const float half = 0.5f * kRoomWidth;
  auto floorMaterial = eng::Material::Make("floor", FloorTexture());
  floorMaterial->tiling = {kRoomWidth / kTextureUnit, length / kTextureUnit};
  // Centred 0.1 below zero and 0.2 thick, so the walking surface is exactly y = 0. The ceiling is
  // raised by the same half thickness, which puts its underside at the room height.
  Solid(scene, "Floor", {0, -0.1f, 0.5f * length}, {kRoomWidth, 0.2f, length}, floorMaterial);
  auto ceilingMaterial = eng::Material::Make("ceiling", CeilingTexture());
  ceilingMaterial->tiling = {kRoomWidth / kTextureUnit, length / kTextureUnit};
  Solid(scene, "Ceiling", {0, kRoomHeight + 0.1f, 0.5f * length}, {kRoomWidth, 0.2f, length},
        ceilingMaterial);

  // One surface per room, in order. Raising `kRoomCount` needs another entry here, since a missing
  // one is a null pointer and `WallMaterial` reads the texture's name.
  const std::shared_ptr<Texture> surfaces[kRoomCount] = {BrickTexture(), TileTexture(),
                                                         WoodTexture()};
  for (int room = 0; room < kRoomCount; ++room) {
    const float z0 = kRoomDepth * static_cast<float>(room);
    const std::string tag = fmt::format("Room {} ", room + 1);
    const glm::vec3 side{kWallThickness, kRoomHeight, kRoomDepth};
    for (float x : {-half, half}) {
      Solid(scene, tag + (x < 0 ? "West Wall" : "East Wall"),
            {x, 0.5f * kRoomHeight, z0 + 0.5f * kRoomDepth}, side,
            WallMaterial(surfaces[room], {side.z, side.y}));
    }
    // Each room builds only its south wall, so neighbours share one wall instead of two
    // overlapping ones. The first has no doorway, and the north wall after the loop closes the far
    // end.
    CrossWall(scene, tag + "South Wall", z0, surfaces[room], room > 0);
  }
  CrossWall(scene, "North Wall", length, surfaces[kRoomCount - 1], false);

  // 2. The player: a capsule moved by velocity, the camera at eye height.
  auto& player = scene.CreateObject("Player");
  // Slightly above the floor, so the capsule does not start out touching it.
  player.transform().SetPosition({0, 0.05f, 2.0f});
  auto& capsule = player.AddComponent<eng::CapsuleCollider>();
  capsule.SetRadius(0.35f);
  capsule.SetHeight(1.8f);
  // Half the height, which puts the object's origin at the feet; the eye height is measured from
  // there.
  capsule.SetCenter({0, 0.9f, 0});
  auto& body = player.AddComponent<eng::RigidBody>();
  // Keeps collisions from tipping the capsule over; `DemoWalker` sets the heading itself.
  body.SetFreezeRotation(true);
  auto& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.transform().SetParent(&player.transform(), false);
  cameraObject.transform().SetLocalPosition({0, kEyeHeight, 0});
  auto& camera = cameraObject.AddComponent<eng::Camera>();
  camera.fieldOfView = 70.0f;
  // Much smaller than the capsule's 0.35 radius, so a wall the player leans against is not cut
  // open by the near plane.
  camera.nearClipPlane = 0.05f;
  camera.farClipPlane = 60.0f;
  // Cleared to the fog's colour, so geometry fading into fog blends with the background.
  camera.clearColor = glm::vec4(mood.fogColor, 1.0f);
  cameraObject.AddComponent<eng::AudioListener>();
  auto& walker = player.AddComponent<DemoWalker>();
  walker.body = body;
  walker.head = cameraObject.transform();

  // 3. A figure in the middle room that always turns to face the player.
  auto& figure = scene.CreateObject("Figure");
  figure.transform().SetPosition({-2.5f, 0.0f, 16.0f});
  auto& sprite = figure.AddComponent<eng::SpriteRenderer>();
  sprite.sprite = eng::Sprite::FromTexture(FigureTexture(), 12.0f);
  // The pivot is the middle of the bottom edge, so the figure stands on the floor at y = 0 and
  // turns about its own centre line.
  sprite.sprite->pivot = {0.5f, 0.0f};
  figure.AddComponent<FaceCamera>();

  // 4. A humming orb circling the middle room: it glows, so it can be seen in the dark.
  auto& orbObject = scene.CreateObject("Humming Orb");
  auto& orbMesh = orbObject.AddComponent<eng::MeshRenderer>();
  orbMesh.size = glm::vec3(0.25f);
  orbMesh.material = eng::Material::Make("orb", {}, {1.0f, 0.85f, 0.4f, 1.0f});
  orbMesh.material->unlit = true;
  auto& orb = orbObject.AddComponent<CircleMover>();
  // With a radius of 3 the orb covers z = 12 to 18, inside the middle room's 10 to 20 and clear of
  // its walls.
  orb.centre = {0.0f, 1.5f, 15.0f};
  orb.radius = 3.0f;
  auto& hum = orbObject.AddComponent<eng::AudioSource>();
  hum.clip = HumClip();
  hum.loop = true;
  // Fully positional: loudness and direction follow the orb's place relative to the listener on
  // the camera.
  hum.spatialBlend = 1.0f;
  hum.minDistance = 1.0f;
  hum.maxDistance = 20.0f;
  hum.playOnAwake = true;

  // 5. The screen.
  BuildScreen(scene, orb);
}

}  // namespace

// Hands over the builder function itself, so registering creates none of the demo's objects.
void RegisterVisualDemo(eng::SceneManager& scenes) {
  scenes.Register(kVisualDemoScene, BuildDemo);
}

}  // namespace orbel
