/*
 * Reports an obstacle's switching to the navigation system, which reads the new state itself.
 */
#include "engine/nav/NavMeshObstacle.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavSystem.h"

namespace eng {

void NavMeshObstacle::OnEnable() {
  engine().nav().ObstacleSwitched(*this);
}

void NavMeshObstacle::OnDisable() {
  engine().nav().ObstacleSwitched(*this);
}

}  // namespace eng
