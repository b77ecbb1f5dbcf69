#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/board/block_data.h"

namespace game {

struct BrickTemplate;

// Why a level could not be read: the level's resource name, the line (1-based; 0 when the
// fault has no line) and what is wrong.
struct MapReadError {
  std::string level;
  int line = 0;
  std::string message;

  // "resources://Maps/mapdata7: line 12: brick id 99 has no row in the brick table"
  std::string Text() const;
};

// The bricks of a level, or the error that stopped the read (then `blocks` is empty).
struct MapReadResult {
  BlockList blocks;
  std::optional<MapReadError> error;

  bool ok() const { return !error.has_value(); }
};

// Turns a level file into brick records (see game/generator/level_text_reader.h for the
// file's rules). The board manager makes one reader and uses it for every level.
class MapReader {
 public:
  using TextSource = std::function<std::optional<std::string>(std::string_view name)>;
  using BrickLookup = std::function<const BrickTemplate*(std::string_view key)>;

  explicit MapReader(int32_t row = 11) : Row(row) {}

  int32_t Row;          // cells in one grid row
  int32_t y = 0;        // after a read: the rows of layer 1
  int32_t mapType = 0;  // 1: rows are turned over by layer 3 instead of layer 2

  // The records of every brick of level `level`, in reading order, lives included even when
  // 0. Fails, naming the level and the line, when the level has no text, a brick id has no
  // row in the brick table, or the file breaks the format's rules.
  MapReadResult loadMap(int32_t level);
  // The same for a text in hand; `levelName` only labels errors.
  MapReadResult ReadText(std::string_view levelName, std::string_view text);

  // "resources://Maps/mapdata" + level.
  static std::string LevelName(int32_t level);

  // Where texts and brick rows come from; by default the current engine's resource loader
  // and brick table, looked up at each read.
  void SetTextSource(TextSource source) { textSource_ = std::move(source); }
  void SetBrickLookup(BrickLookup lookup) { brickLookup_ = std::move(lookup); }

 private:
  std::optional<std::string> LoadText(std::string_view name) const;
  const BrickTemplate* FindBrick(std::string_view key) const;

  TextSource textSource_;
  BrickLookup brickLookup_;
};

}  // namespace game
