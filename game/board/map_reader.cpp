/*
 * Reads a level's text and turns each brick in it into a BlockData record. loadMap fetches the
 * text and picks the label for errors, then ReadText parses it, checks each brick against the
 * board width and the brick table, and fills the records. The first fault ends the read and drops
 * the records made so far. The text source and brick lookup can be replaced, and Row and mapType
 * must be set before the read they are meant for.
 */
#include "game/board/map_reader.h"

#include <algorithm>

#include "engine/res/resource_loader.h"
#include "game/data/template_manager.h"
#include "game/generator/level_text_reader.h"

namespace game {

std::string MapReadError::Text() const {
  if (line <= 0) return level + ": " + message;
  return level + ": line " + std::to_string(line) + ": " + message;
}

std::string MapReader::LevelName(int32_t level) {
  return "resources://Maps/mapdata" + std::to_string(level);
}

MapReadResult MapReader::loadMap(int32_t level) {
  std::string name = LevelName(level);
  std::optional<std::string> text = LoadText(name);
  if (!text) return {{}, MapReadError{name, 0, "no such level (no text resource)"}};
  // Faults name the file the player's copy holds when there is one.
  std::string label = name;
  // A replaced source keeps the resource name as label, since its text did not come from the
  // resource loader.
  if (!textSource_) {
    if (auto file = engine::ResourceLoader::Of().ResolveText(name)) label = file->string();
  }
  return ReadText(label, *text);
}

MapReadResult MapReader::ReadText(std::string_view levelName, std::string_view text) {
  levelgen::LevelTextResult read = levelgen::LevelTextReader(Row, mapType).Read(text);
  // Set before the error checks, so a failed read changes it too.
  y = read.rows;
  if (read.error)
    return {{}, MapReadError{std::string(levelName), read.error->line, read.error->message}};
  // A file with no brick layer reads as a board with nothing to break, a stage that never ends.
  const bool hasBricks = std::any_of(read.layers.begin(), read.layers.end(),
                                     [](const levelgen::LevelTextLayer& l) { return l.type == 1; });
  // This tests for the layer, not for bricks: a type 1 layer that yields none still succeeds with
  // an empty list.
  if (!hasBricks) {
    return {{},
            MapReadError{std::string(levelName), 0,
                         "no brick layer (no \"[layer]\" with \"type=Tile Layer 1\")"}};
  }
  MapReadResult result;
  result.blocks.reserve(read.bricks.size());
  for (const levelgen::LevelTextBrick& b : read.bricks) {
    // Cells count from 0: with Row 11, posX 10 passes and 11 fails.
    if (b.posX >= Row) {
      return {{},
              MapReadError{std::string(levelName), b.line,
                           "column " + std::to_string(b.column) + ": brick beyond the board's " +
                               std::to_string(Row) + " cells"}};
    }
    // The table is keyed by text, so id 7 is looked up as "7".
    const BrickTemplate* row = FindBrick(std::to_string(b.id));
    if (!row) {
      return {{},
              MapReadError{std::string(levelName), b.line,
                           "column " + std::to_string(b.column) + ": brick id " +
                               std::to_string(b.id) + " has no row in the brick table"}};
    }
    auto data = std::make_shared<BlockData>();
    data->SetId(b.id);
    data->SetPos(b.posX, b.posY);
    data->SetBlockType(row->brickType);
    data->SetNormalType(row->normalType);
    data->brickName = row->brickName;
    data->life = b.life;  // already doubled where the kind says so
    data->colorType = b.colorType;
    result.blocks.push_back(std::move(data));
  }
  return result;
}

std::optional<std::string> MapReader::LoadText(std::string_view name) const {
  if (textSource_) return textSource_(name);
  return engine::ResourceLoader::Of().LoadText(name);
}

const BrickTemplate* MapReader::FindBrick(std::string_view key) const {
  // A replaced lookup has the last word: a null from it is not tried again in the brick table.
  if (brickLookup_) return brickLookup_(key);
  return TemplateManager::Instance().GetBrickTemplate().Find(key);
}

}  // namespace game
