/*
 * Passes the surface's settings and stored file to the navigation system, on request or at Start.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavSystem.h"

namespace eng {

bool NavMeshSurface::BuildNavMesh() {
  return engine().nav().Bake(settings, storedMesh);
}

void NavMeshSurface::Start() {
  if (!engine().nav().hasNavMesh())
    BuildNavMesh();
}

}  // namespace eng
