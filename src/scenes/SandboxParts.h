#pragma once

// The sandbox tests' names for the pieces every school is built with (SchoolParts.h) and for the
// UI kit's rectangles and labels.

#include <string>

#include <glm/glm.hpp>

#include "scenes/SchoolParts.h"
#include "scenes/UiKit.h"

namespace orbel::sandbox {

using school::kCharacterLayer;
using school::kDoorLayer;
using school::PlainMaterial;
using school::PlainSprite;
using school::PlainTexture;
using school::SilentClip;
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

}  // namespace orbel::sandbox
