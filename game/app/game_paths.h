#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace game {

// Where the player's saves live: $XDG_DATA_HOME/brickvolley, else ~/.local/share/brickvolley,
// else ./brickvolley-data when neither variable is set.
std::filesystem::path DefaultDataDir();

// Where the game's assets are: `sourceAssets` (the source tree the binary was built from) when
// it exists, else "assets" beside the executable `argv0`, else "assets" in the working dir.
std::filesystem::path DefaultAssetsDir(const std::string& argv0,
                                       const std::filesystem::path& sourceAssets);

// Why the game cannot keep its saves in `dir`, or nothing when it can: a file stands there,
// or the folder cannot be made. Makes the folder when it is missing. (A folder that refuses
// writes is the save store's to tell: the game plays on with the record it read.)
std::optional<std::string> DataDirProblem(const std::filesystem::path& dir);

// Why a screenshot cannot be written to `file`, or nothing: its folder is missing, or the
// path names a folder.
std::optional<std::string> ScreenshotPathProblem(const std::filesystem::path& file);

}  // namespace game
