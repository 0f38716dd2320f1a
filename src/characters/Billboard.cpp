/*
 * Keeps an object aligned with the main camera's view, using a camera looked up once in Start.
 */
#include "characters/Billboard.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/InspectRef.h"

namespace orbel {

void Billboard::Start() {
  if (eng::GameObject* cameraObject = engine().Find("Main Camera"))
    m_Camera = cameraObject->GetComponent<eng::Camera>();
  if (!m_Camera)
    eng::log::Warning("Billboard on \"{}\": no \"Main Camera\" with a camera to face",
                      gameObject().name());
}

void Billboard::LateUpdate() {
  if (!m_Camera)
    return;
  const eng::Transform& view = m_Camera->transform();
  // LookAt takes a point, so the direction is added to the object's own position: at (5,0,0) with
  // forward (0,0,1) it looks at (5,0,1).
  transform().LookAt(transform().position() + view.forward(), view.up());
}

void Billboard::Inspect(eng::FieldSink& sink) const {
  sink.Reference("m_Camera", InspectTarget(m_Camera));
}

}  // namespace orbel
