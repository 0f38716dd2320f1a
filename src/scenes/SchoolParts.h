#pragma once

// Pieces every school is built with: its physics layers, the placeholder sounds and pictures,
// the HUD and the quiz screen. For the scene builders; not for game code.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace eng {
class AudioClip;
class Button;
class GameObject;
class InputField;
struct Material;
class RawImage;
class RectTransform;
class Scene;
class Slider;
class Text;
class Texture;
struct Sprite;
}  // namespace eng

namespace orbel {
class AssetShelf;
class BullyScript;
class DoorScript;
class GameControllerScript;
class MathGameScript;
}  // namespace orbel

namespace orbel::school {

// Physics layers of a school beyond the engine's own.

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

// Screens of a school.

/// The HUD that the controller drives; fills in the controller's labels and images. Returns
/// its canvas.
eng::GameObject& BuildHud(eng::Scene& scene, AssetShelf& shelf, GameControllerScript& gc,
                          eng::Ref<eng::Slider>& staminaBar,
                          eng::Ref<eng::GameObject>& jumpRopeScreen);
/// The captions of what is heard, at the bottom of the screen above everything but adverts.
void BuildCaptions(eng::Scene& scene);
/// The detention countdown on the HUD, for the office door's lock.
void DetentionText(eng::Scene& scene, eng::GameObject& hud, eng::Ref<DoorScript> officeDoor);
/// The Bully's pass button on the HUD, inactive; a press asks the Bully to let the player by.
eng::GameObject& BuildPassButton(eng::Scene& scene, eng::GameObject& hud, BullyScript& bully);

/// The quiz screen: an inactive canvas carrying the quiz, its voice clips and its controls.
MathGameScript& BuildQuizScreen(eng::Scene& scene, AssetShelf& shelf);

}  // namespace orbel::school
