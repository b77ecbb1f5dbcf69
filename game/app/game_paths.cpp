/*
 * Picks the folders for saves and assets from the environment and the disk, and tells in words why
 * a save folder or screenshot path will not do. The disk tests use error_code overloads, so a
 * failing lookup leads to the next choice or a message instead of an exception.
 */
#include "game/app/game_paths.h"

#include <cstdlib>
#include <system_error>

namespace game {

std::filesystem::path DefaultDataDir() {
  // A variable that is set but empty counts as not set.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "brickvolley";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "brickvolley";
  return "brickvolley-data";
}

std::filesystem::path DefaultAssetsDir(const std::string& argv0,
                                       const std::filesystem::path& sourceAssets) {
  std::error_code ec;
  if (!sourceAssets.empty() && std::filesystem::is_directory(sourceAssets, ec)) return sourceAssets;
  // An argv0 without a folder, such as "brickvolley", makes this plain "assets" in the working
  // directory.
  std::filesystem::path beside = std::filesystem::path(argv0).parent_path() / "assets";
  if (std::filesystem::is_directory(beside, ec)) return beside;
  return "assets";
}

std::optional<std::string> DataDirProblem(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) return "a file stands there";
  fs::create_directories(dir, ec);
  if (ec) return "it cannot be made (" + ec.message() + ")";
  return std::nullopt;
}

std::optional<std::string> ScreenshotPathProblem(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(file, ec)) return "a folder stands there";
  const fs::path folder = file.parent_path();
  // A bare name like "shot.png" has no parent path and means the working directory, so there is no
  // folder to test.
  if (!folder.empty() && !fs::is_directory(folder, ec))
    return "there is no folder " + folder.string();
  return std::nullopt;
}

}  // namespace game
