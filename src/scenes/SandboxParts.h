#pragma once

// Pieces of the sandbox scene builder, shared between its source files; not for game code.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "scenes/UiKit.h"

namespace eng {
class AudioClip;
class Button;
class GameObject;
class InputField;
class Material;
class RawImage;
class RectTransform;
class Scene;
class Slider;
class Text;
class Texture;
struct Sprite;
}  // namespace eng

namespace orbel {
class BullyScript;
class DoorScript;
class GameControllerScript;
class MathGameScript;
}  // namespace orbel

namespace orbel::sandbox {

// Physics layers of the sandbox beyond the engine's own.

/// Door trigger volumes: what "Action" and the door items aim at, but not something the
/// teacher's sight stops at (an open doorway is see-through).
inline constexpr int kDoorLayer = 8;
/// The cast's touch volumes: no ray stops at them, so a character never hides the player from
/// another, nor from itself.
inline constexpr int kCharacterLayer = 9;
/// Names the two layers (once per program; naming again is harmless).
void NameLayers();

// Assets made in code: silent clips and plain pictures.

/// A silent mono clip of `seconds`.
std::shared_ptr<eng::AudioClip> SilentClip(const std::string& name, float seconds);
/// A one-colour square picture.
std::shared_ptr<eng::Texture> PlainTexture(const std::string& name, glm::vec4 colour);
/// A one-colour material for boxes.
std::shared_ptr<eng::Material> PlainMaterial(const std::string& name, glm::vec4 colour);
/// A one-colour picture of `size` world units.
std::shared_ptr<eng::Sprite> PlainSprite(const std::string& name, glm::vec4 colour, float size);

// The sandbox's former names for the UI kit's pieces, kept while the sandbox builder and the
// game-over test still call them by these names; new code calls `ui::` itself.

using ui::CanvasRoot;
inline eng::GameObject& UiObject(eng::Scene& scene, eng::GameObject& parent,
                                 const std::string& name, glm::vec2 anchor, glm::vec2 position,
                                 glm::vec2 size) {
  return ui::Rect(scene, parent, name, anchor, position, size);
}
inline eng::Text& UiText(eng::Scene& scene, eng::GameObject& parent, const std::string& name,
                         glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                         const std::string& text, int fontSize) {
  return ui::Label(scene, parent, name, anchor, position, size, text, fontSize);
}

// Screens of the sandbox.

/// The HUD that the controller drives; fills in the controller's labels and images. Returns
/// its canvas.
eng::GameObject& BuildHud(eng::Scene& scene, GameControllerScript& gc,
                          eng::Ref<eng::Slider>& staminaBar,
                          eng::Ref<eng::GameObject>& jumpRopeScreen);
/// The detention countdown on the HUD, for the office door's lock.
void DetentionText(eng::Scene& scene, eng::GameObject& hud, eng::Ref<DoorScript> officeDoor);
/// The Bully's pass button on the HUD, inactive; a press asks the Bully to let the player by.
eng::GameObject& BuildPassButton(eng::Scene& scene, eng::GameObject& hud, BullyScript& bully);

/// The quiz screen: an inactive canvas carrying the quiz, its voice clips and its controls.
MathGameScript& BuildQuizScreen(eng::Scene& scene);

}  // namespace orbel::sandbox
