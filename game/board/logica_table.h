#pragma once

#include <cstdint>
#include <memory>

#include "game/board/logica.h"

namespace game {

// Which behaviour each brick id gets. MakeLogica (declared in logica.h) builds it; this is
// the table behind it.
struct LogicaTable {
  using Factory = std::unique_ptr<Logica> (*)();

  // The factory for brick id `id`: the plain brick's (Logica1) for ids the table does not
  // name (27, and any id below 1 or above 33).
  static Factory For(int32_t id);
};

}  // namespace game
