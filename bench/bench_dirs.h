#pragma once

// What the game benchmarks share of the file system: the shipped assets, and a save folder
// of their own per run, so every start is a first start and the player's record is never read.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

// BV_ASSETS, else the source tree's assets folder (its absolute path is set by the build).
inline std::filesystem::path BenchAssetsDir() {
  if (const char* env = std::getenv("BV_ASSETS")) return env;
  return BV_SOURCE_ASSETS;
}

// A fresh folder under the system's temporary folder, removed with the object.
struct ScratchDir {
  explicit ScratchDir(const std::string& prefix) {
    path = std::filesystem::temp_directory_path() /
           (prefix + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(path);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::filesystem::path path;
};

}  // namespace bench
