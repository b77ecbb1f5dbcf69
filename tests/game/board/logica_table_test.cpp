/*
 * Pins down which behaviour class MakeLogica builds for a brick id by comparing the made object's
 * dynamic type with a table.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

#include "game/board/logica1.h"
#include "game/board/logica11.h"
#include "game/board/logica16.h"
#include "game/board/logica2.h"
#include "game/board/logica26.h"
#include "game/board/logica30.h"
#include "game/board/logica6.h"
#include "game/board/logica9.h"
#include "game/board/logica_table.h"

namespace game {
namespace {

TEST(LogicaTable, EachIdGetsItsBehaviourAndUnknownIdsThePlainBrick) {
  struct Case {
    std::vector<int> ids;
    const std::type_info& type;
  };
  // Logica1 is also the fallback, so its row includes 0, -5 and 999.
  const std::vector<Case> cases{
      {{1, 20, 21, 22, 23, 27, 31, 0, -5, 34, 999}, typeid(Logica1)},
      {{2, 3, 4, 5}, typeid(Logica2)},
      {{6}, typeid(Logica6)},
      {{9}, typeid(Logica9)},
      {{11, 12, 32, 33}, typeid(Logica11)},
      {{16}, typeid(Logica16)},
      {{26}, typeid(Logica26)},
      {{30}, typeid(Logica30)},
  };
  for (const Case& c : cases) {
    for (int id : c.ids) {
      std::unique_ptr<Logica> made = MakeLogica(id);
      ASSERT_NE(made, nullptr) << id;
      // The pointer is dereferenced so that typeid sees the derived class; on `made` itself it
      // would give the unique_ptr type for any id.
      EXPECT_EQ(typeid(*made), c.type) << id;
    }
  }
}

}  // namespace
}  // namespace game
