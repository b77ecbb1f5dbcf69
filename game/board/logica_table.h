#pragma once

#include <cstdint>
#include <memory>

#include "game/board/logica.h"
#include "game/generator/brick_kind.h"

namespace game {

// Which behaviour class each brick id gets: the brick kinds name the behaviour, this table
// the class that carries it out. MakeLogica (declared in logica.h) builds it.
struct LogicaTable {
  using Factory = std::unique_ptr<Logica> (*)();

  // The factory for brick id `id`: its kind's behaviour, or the plain brick's (Logica1) for an
  // id that has no kind.
  static Factory For(int32_t id);
  static Factory For(levelgen::BrickBehaviour behaviour);
};

}  // namespace game
