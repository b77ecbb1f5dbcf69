#pragma once

namespace game {

// Which held item a prop operation addresses. Only REMOVE, QUAKE and ADDBALL are counted;
// every other value reads as 0 and is ignored by the setters.
enum class Prop {
  DEFAUT = 0,
  COIN = 1,
  STAR = 2,
  REMOVE = 3,
  QUAKE = 4,
  ADDBALL = 5,
  AIM = 6,
};

}  // namespace game
