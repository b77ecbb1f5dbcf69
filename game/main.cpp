#include <cstdio>

#include "engine/core/engine.h"

int main() {
  engine::Engine e;
  e.TickFrames(10);
  std::puts("ok");
  return 0;
}
