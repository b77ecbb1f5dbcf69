#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace game {

// A save folder of its own under the system's temporary folder, removed with the object: runs
// that must never read or write the player's saves (screenshots, the bot) keep theirs here.
class ScratchDataDir {
 public:
  explicit ScratchDataDir(const std::string& tag) {
    path_ = std::filesystem::temp_directory_path() /
            ("brickvolley-" + tag + "-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDataDir(const ScratchDataDir&) = delete;
  ScratchDataDir& operator=(const ScratchDataDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace game
