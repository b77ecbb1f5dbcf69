#pragma once

#include <string>
#include <vector>

namespace game {

// The pictures of the game's screens in the order a player meets them, for painting ahead of
// need (engine::SpriteWarmer): those of a stage and the screens on its way come first, so that
// they are painted while the loading screen runs.
struct ScreenPictures {
  // The home screen, the preview, the level with its bricks in every band, its grades and
  // items, and the panels a stage can open; each name once.
  static std::vector<std::string> Stage();
  // The skin screen's: its cells' and preview's layouts and every skin's ball, brick and shard.
  static std::vector<std::string> Skin();
  // Every layout's pictures and every effect's, after Stage()'s; each name once.
  static std::vector<std::string> All();
};

}  // namespace game
