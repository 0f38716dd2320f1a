#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/ui/DeviceInputFeed.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerSample.h"

namespace eng {

class Canvas;
class Engine;
class GameObject;
class Graphic;
class InputField;

/// Routes pointers (touches and the mouse) to the UI, and typed keys to the focused input
/// field. Reached as `engine().ui()`.
///
/// Routing: a pointer going down hits the topmost raycast-target graphic under it (canvases by
/// `sortingOrder`, then hierarchy order: later siblings and children are on top; inactive objects
/// and disabled components are skipped). The nearest object from there up with a pointer-down
/// handler (or else a click handler) takes the press; the nearest with a drag handler takes the
/// drag. Up goes to the pressed object wherever the pointer is; click follows if the pointer is
/// released over that object. A drag begins once the pointer has moved `dragThreshold` pixels
/// (at once for handlers that opt out); if the press and the drag went to different objects, the
/// pressed one gets its up then and no click. Each pointer id is followed on its own.
class EventSystem : public EngineSystem {
 public:
  static constexpr int kMousePointerId = -1;
  /// The pointer id `Click` presses with.
  static constexpr int kScriptPointerId = -1000;

  explicit EventSystem(Engine& engine);
  ~EventSystem() override;

  /// [pixels] the screen size handed to every canvas each frame (1280 x 720 until set).
  void SetScreenSize(int width, int height);

  /// Read touches, the mouse, typing and the screen size from `engine().devices()` each frame.
  bool feedFromDevices = true;
  glm::ivec2 screenSize() const { return screenSize_; }

  /// [pixels] movement before a drag begins, for handlers that use the threshold.
  float dragThreshold = 10.0f;

  /// Queues pointer events for the next `BeginFrame`, in order.
  void SubmitPointers(std::vector<PointerSample> samples);

  /// Presses and releases a pointer at the centre of the object's rectangle, now, through the
  /// normal routing (so whatever lies on top there gets it). False, with a warning, when the
  /// object is inactive or has no rectangle, or something else lies on top of it.
  bool Click(GameObject& object);

  /// The raycast-target graphics under a screen point, topmost first.
  std::vector<Graphic*> RaycastAll(const glm::vec2& screenPoint) const;
  /// Whether the pointer's last position is over a raycast target. Touches are known until the
  /// frame after they end; the mouse from its first event on.
  bool IsPointerOverUI(int pointerId) const;
  /// Whether the pointer is known and holding a press.
  bool IsPointerPressed(int pointerId) const;

  /// Every drawable graphic (enabled, on an active object with a rectangle) in drawing order:
  /// root canvases by `sortingOrder`, then depth first through the hierarchy.
  std::vector<Graphic*> CollectGraphics() const;
  /// Enabled root canvases on active objects, in drawing order.
  std::vector<Canvas*> RootCanvases() const;

  // Keyboard, for the focused input field; each returns false when no field is focused.
  /// Types UTF-8 text at the caret.
  bool TypeText(std::string_view utf8);
  /// Enter.
  bool SubmitKey();
  bool Backspace();

  InputField* focusedInputField() const { return focused_.get(); }
  /// Sets the focus without any callbacks, for `InputField`; game code calls
  /// `InputField::ActivateInputField` and `DeactivateInputField`.
  void SetFocusedInputField(InputField* field);

  void BeginFrame() override;
  void SceneUnloading(Scene& scene) override;

 private:
  DeviceInputFeed deviceFeed_;
  struct PointerState {
    PointerEventData data;
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool ended = false;
    Ref<GameObject> press;
    Ref<GameObject> click;
    Ref<GameObject> drag;
    glm::vec2 lastDragPosition{0.0f};
  };

  void Process(const PointerSample& sample);
  void Press(PointerState& state);
  void Move(PointerState& state);
  void Release(PointerState& state, bool canceled);
  GameObject* TopmostAt(const glm::vec2& screenPoint) const;
  void Fill(PointerState& state) const;

  Engine& engine_;
  glm::ivec2 screenSize_{1280, 720};
  // Every canvas in the scenes, found again only when their contents change.
  std::vector<Canvas*> canvases_;
  std::uint64_t canvasesVersion_ = 0;
  bool canvasesKnown_ = false;
  std::vector<PointerSample> queued_;
  std::map<int, PointerState> pointers_;
  Ref<InputField> focused_;
};

}  // namespace eng
