#include "game/board/logica_table.h"

#include <array>

#include "game/board/logica1.h"
#include "game/board/logica10.h"
#include "game/board/logica11.h"
#include "game/board/logica13.h"
#include "game/board/logica14.h"
#include "game/board/logica15.h"
#include "game/board/logica16.h"
#include "game/board/logica17.h"
#include "game/board/logica18.h"
#include "game/board/logica19.h"
#include "game/board/logica2.h"
#include "game/board/logica24.h"
#include "game/board/logica25.h"
#include "game/board/logica26.h"
#include "game/board/logica28.h"
#include "game/board/logica29.h"
#include "game/board/logica30.h"
#include "game/board/logica6.h"
#include "game/board/logica7.h"
#include "game/board/logica8.h"
#include "game/board/logica9.h"

namespace game {

namespace {

template <class T>
std::unique_ptr<Logica> Make() {
  return std::make_unique<T>();
}

constexpr int32_t kLastId = 33;

// Index: brick id.
constexpr std::array<LogicaTable::Factory, kLastId + 1> kTable = {
    /* 0 */ Make<Logica1>,
    /* 1 */ Make<Logica1>,
    /* 2 */ Make<Logica2>,
    /* 3 */ Make<Logica2>,
    /* 4 */ Make<Logica2>,
    /* 5 */ Make<Logica2>,
    /* 6 */ Make<Logica6>,
    /* 7 */ Make<Logica7>,
    /* 8 */ Make<Logica8>,
    /* 9 */ Make<Logica9>,
    /* 10 */ Make<Logica10>,
    /* 11 */ Make<Logica11>,
    /* 12 */ Make<Logica11>,
    /* 13 */ Make<Logica13>,
    /* 14 */ Make<Logica14>,
    /* 15 */ Make<Logica15>,
    /* 16 */ Make<Logica16>,
    /* 17 */ Make<Logica17>,
    /* 18 */ Make<Logica18>,
    /* 19 */ Make<Logica19>,
    /* 20 */ Make<Logica1>,
    /* 21 */ Make<Logica1>,
    /* 22 */ Make<Logica1>,
    /* 23 */ Make<Logica1>,
    /* 24 */ Make<Logica24>,
    /* 25 */ Make<Logica25>,
    /* 26 */ Make<Logica26>,
    /* 27 */ Make<Logica1>,
    /* 28 */ Make<Logica28>,
    /* 29 */ Make<Logica29>,
    /* 30 */ Make<Logica30>,
    /* 31 */ Make<Logica1>,
    /* 32 */ Make<Logica11>,
    /* 33 */ Make<Logica11>,
};

}  // namespace

LogicaTable::Factory LogicaTable::For(int32_t id) {
  if (id < 0 || id > kLastId) return Make<Logica1>;
  return kTable[static_cast<std::size_t>(id)];
}

std::unique_ptr<Logica> MakeLogica(int32_t id) {
  return LogicaTable::For(id)();
}

}  // namespace game
