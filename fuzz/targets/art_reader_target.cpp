#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/art/sprite_description.h"
#include "engine/art/sprite_painter.h"
#include "engine/core/json_limits.h"
#include "fuzz/targets/fuzz_engine.h"
#include "fuzz/targets/fuzz_targets.h"

namespace bv_fuzz {

int ArtReader(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto root = engine::json_limits::Parse(text, error);
  if (!root) return 0;
  engine::Palette palette;
  std::vector<engine::SpriteDescription> sprites;
  std::vector<std::string> errors = engine::ParseArtFile(*root, "fuzz.json", palette, sprites);
  // Painting is where sizes, points and paths cost; a few sprites show it as well as many.
  for (std::size_t i = 0; i < sprites.size() && i < 8; ++i)
    (void)engine::SpritePainter::Paint(sprites[i], palette, errors);
  return 0;
}

}  // namespace bv_fuzz
