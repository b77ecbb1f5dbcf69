#include "game/board/map_reader.h"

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
  return ReadText(name, *text);
}

MapReadResult MapReader::ReadText(std::string_view levelName, std::string_view text) {
  levelgen::LevelTextResult read = levelgen::LevelTextReader(Row, mapType).Read(text);
  y = read.rows;
  if (read.error)
    return {{}, MapReadError{std::string(levelName), read.error->line, read.error->message}};
  MapReadResult result;
  result.blocks.reserve(read.bricks.size());
  for (const levelgen::LevelTextBrick& b : read.bricks) {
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
  if (brickLookup_) return brickLookup_(key);
  return TemplateManager::Instance().GetBrickTemplate().Find(key);
}

}  // namespace game
