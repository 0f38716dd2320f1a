#pragma once

// The pieces every screen, HUD and demo is built from, so that a label or a button looks and
// behaves the same wherever it is made. Sizes and positions are canvas units: a canvas is 1280
// units wide (720 high) whatever the screen, see `eng::Canvas`.

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Text.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Scene;
}  // namespace eng

namespace orbel::ui {

/// The middle of the parent, as an anchor or a pivot.
inline constexpr glm::vec2 kCentre{0.5f, 0.5f};
/// Chalk white: the colour of text on the game's dark screens.
inline constexpr glm::vec4 kInk{0.95f, 0.95f, 0.9f, 1.0f};

/// A button's look: its plate's tint and its caption's size. The defaults are the in-game look
/// (HUD and quiz).
struct ButtonStyle {
  glm::vec4 colour{0.25f, 0.3f, 0.4f, 0.9f};
  /// [canvas units] caption height.
  int fontSize = 24;
};

/// A full-screen canvas root; higher `sortingOrder` draws above and takes touches first.
eng::GameObject& CanvasRoot(eng::Scene& scene, const std::string& name, int sortingOrder = 0);

/// A child rectangle of `parent`, anchored at `anchor` with its pivot there too, so `position`
/// is measured from that point of the parent to the same point of the child.
eng::GameObject& Rect(eng::Scene& scene, eng::GameObject& parent, const std::string& name,
                      glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
/// A child rectangle that covers `parent` exactly, and follows it when it changes size.
eng::GameObject& FillRect(eng::Scene& scene, eng::GameObject& parent, const std::string& name);

/// Text in `kInk` on a `Rect`; it wraps at the rectangle's width and takes no touches, so a
/// caption never swallows a tap meant for its button.
eng::Text& Label(eng::Scene& scene, eng::GameObject& parent, const std::string& name,
                 glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const std::string& text,
                 int fontSize, eng::TextAnchor alignment = eng::TextAnchor::kUpperLeft);
/// A plain rectangle of `colour` on a `Rect`. It takes touches unless told otherwise.
eng::Image& Picture(eng::Scene& scene, eng::GameObject& parent, const std::string& name,
                    glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 colour);
/// A plain rectangle of `colour` covering `parent`; it takes touches (a panel over a menu).
eng::Image& FillPicture(eng::Scene& scene, eng::GameObject& parent, const std::string& name,
                        glm::vec4 colour);
/// The screen's colour behind everything else of `parent`, named "Background": made first, it
/// draws first, and it takes no touches.
eng::Image& Backdrop(eng::Scene& scene, eng::GameObject& parent, glm::vec4 colour);

/// The centred caption "Text" of a `size` button.
eng::Text& Caption(eng::Scene& scene, eng::GameObject& button, const std::string& text,
                   glm::vec2 size, int fontSize);
/// A plate with a button and its caption; what a click does is left to the caller.
eng::Button& CaptionButton(eng::Scene& scene, eng::GameObject& parent, const std::string& name,
                           glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                           const std::string& caption, const ButtonStyle& style = {});

}  // namespace orbel::ui
