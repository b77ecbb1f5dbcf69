#pragma once

#include <filesystem>
#include <string>

namespace game {

// Where the player's saves live: $XDG_DATA_HOME/brickvolley, else ~/.local/share/brickvolley,
// else ./brickvolley-data when neither variable is set.
std::filesystem::path DefaultDataDir();

// Where the game's assets are: `sourceAssets` (the source tree the binary was built from) when
// it exists, else "assets" beside the executable `argv0`, else "assets" in the working dir.
std::filesystem::path DefaultAssetsDir(const std::string& argv0,
                                       const std::filesystem::path& sourceAssets);

}  // namespace game
