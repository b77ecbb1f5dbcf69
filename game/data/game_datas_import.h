#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/data/game_datas.h"

namespace game {

// The earlier version's record, kept under "bricks.es3" in the file "SaveData.es3". Only the
// fields the import uses are read; the others are ignored. An absent field leaves the current
// value alone.
struct GameData {
  std::optional<int> stars;
  std::optional<int> rubies;
  std::optional<int> maxLevel;
  std::vector<int> PowerUps;  // add balls, remove a row, earthquake
  std::optional<int> useBallid;
  std::vector<int> SkinDatas;
  std::vector<int> EfxDatas;
  std::optional<int> boxStage;

  struct ReadResult;
  static ReadResult Read(const std::string& text);

  // Merges this record into the current one: stars, stage (maxLevel + 1), diamonds, chests,
  // owned skins appended (duplicates too), the selected ball and the three prop counts.
  void MergeInto(GameDatas& record) const;
};

struct GameData::ReadResult {
  std::optional<GameData> record;
  std::string error;  // names the field when the text cannot be read
};

}  // namespace game
