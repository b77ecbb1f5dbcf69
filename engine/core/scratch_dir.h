#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace engine {

// A folder of its own under the system's temporary folder, removed with the object: runs that
// must never read or write the player's saves (screenshots, the bot, the contact sheet's
// scenes) keep theirs here. The name holds `tag` and the process id.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& tag) {
    path_ = std::filesystem::temp_directory_path() /
            ("brickvolley-" + tag + "-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_, ec);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace engine
