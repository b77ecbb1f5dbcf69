#pragma once

namespace game {

// Names of item ids of the item table.
enum class GEnumAward : int {
  Diamond = 1,
  Star = 2,
  RemoveLine = 3,
  Quake = 4,
  AddBall = 5,
  Recall = 7,
  DiamondFist = 101,
  Green = 201,  // the default ball skin
};

// Kinds of items: the item table's itemType.
enum class GEnumAwardType : int {
  Diamond = 1,
  Prop = 2,
  Ball = 3,
};

}  // namespace game
