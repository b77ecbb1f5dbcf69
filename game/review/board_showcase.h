#pragma once

namespace engine {
class Engine;
}

namespace game {

// Builds a board holding every kind of brick and item (numbers in every colour band,
// triangles, blast bricks, gates open and closed, the items with their glows, the large and
// the lasting bricks) on a root canvas of `engine`. With `midBlast` a row blast, a bomb and a
// beam are caught mid-way, a few frames in.
void BuildBoardShowcase(engine::Engine& engine, bool midBlast);

}  // namespace game
