/*
 * Turns a brick id into a new object of the class that carries out its behaviour. MakeLogica asks
 * For(id), which finds the brick kind and hands its behaviour to the second For, which scans a
 * constant table for the factory. Both lookups fall back to Logica1, so a caller can call the
 * returned factory without a null test.
 */
#include "game/board/logica_table.h"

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

// The unique_ptr<T> converts to unique_ptr<Logica> on return, so every instantiation has the one
// signature that Factory needs.
template <class T>
std::unique_ptr<Logica> Make() {
  return std::make_unique<T>();
}

using B = levelgen::BrickBehaviour;

// One row per behaviour of the brick kinds (what each does is said beside BrickBehaviour).
struct Row {
  B behaviour;
  LogicaTable::Factory make;
};
// The scan stops at the first match, so a second row for the same behaviour would have no effect.
constexpr Row kRows[] = {
    {B::Plain, Make<Logica1>},          {B::Triangle, Make<Logica2>},
    {B::RowBlast, Make<Logica6>},       {B::ColumnBlast, Make<Logica7>},
    {B::CrossBlast, Make<Logica8>},     {B::Bomb, Make<Logica9>},
    {B::Fixed, Make<Logica10>},         {B::Gate, Make<Logica11>},
    {B::RowBeam, Make<Logica13>},       {B::ColumnBeam, Make<Logica14>},
    {B::CrossBeam, Make<Logica15>},     {B::ExtraBall, Make<Logica16>},
    {B::Scatter, Make<Logica17>},       {B::Giant, Make<Logica18>},
    {B::Blocker, Make<Logica19>},       {B::Unbreakable, Make<Logica24>},
    {B::Unchanging, Make<Logica25>},    {B::Ice, Make<Logica26>},
    {B::TwoEffectItem, Make<Logica28>}, {B::HiddenNumber, Make<Logica29>},
    {B::GradeItem, Make<Logica30>},
};

}  // namespace

LogicaTable::Factory LogicaTable::For(int32_t id) {
  const levelgen::BrickKind* kind = levelgen::FindBrickKind(id);
  return kind ? For(kind->behaviour) : Make<Logica1>;
}

LogicaTable::Factory LogicaTable::For(levelgen::BrickBehaviour behaviour) {
  for (const Row& row : kRows) {
    if (row.behaviour == behaviour) return row.make;
  }
  // A behaviour without a row ends here and plays as a plain brick, with no error.
  return Make<Logica1>;
}

std::unique_ptr<Logica> MakeLogica(int32_t id) {
  return LogicaTable::For(id)();
}

}  // namespace game
