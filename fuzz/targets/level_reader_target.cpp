/*
 * Feeds the same bytes to two separate readers, the map reader and the level text reader, and
 * discards what they produce.
 */
#include <string>
#include <string_view>

#include "fuzz/targets/fuzz_targets.h"
#include "game/board/map_reader.h"
#include "game/data/template_records.h"
#include "game/generator/level_text_reader.h"

namespace bv_fuzz {

int LevelReader(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Every id below 40 is a brick kind, so reads get past the table look-up.
  static game::BrickTemplate brick = [] {
    game::BrickTemplate b;
    b.brickName = "brick_img_square";
    return b;
  }();
  game::MapReader reader;
  // Keys of one or two characters that do not start with '-' resolve to the one static brick: "7"
  // and "39" find it, while "-1", "100" and an empty key give null.
  reader.SetBrickLookup([](std::string_view key) -> const game::BrickTemplate* {
    return key.size() < 3 && !key.empty() && key[0] != '-' ? &brick : nullptr;
  });
  game::MapReadResult result = reader.ReadText("fuzz", text);
  // Building the error text is part of the test, since it runs only for input that was rejected.
  if (!result.ok()) (void)result.error->Text();
  (void)game::levelgen::LevelTextReader(game::levelgen::kRowCells, 1).Read(text);
  return 0;
}

}  // namespace bv_fuzz
