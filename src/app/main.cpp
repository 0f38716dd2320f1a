#include "engine/core/Engine.h"

int main() {
  eng::Engine engine;
  engine.RunFrame(1.0f / 60.0f);
  return 0;
}
