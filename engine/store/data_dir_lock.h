#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// Keeps a save folder to one running game: an exclusive OS lock (flock) on the file kLockFile
// inside it, held for the object's life. The OS drops the lock when the process ends however
// it ends, so a killed game never leaves a stale lock behind.
class DataDirLock {
 public:
  static constexpr const char* kLockFile = "brickvolley.lock";

  // Locks `dir` (created when missing). Nothing, with `error` saying so in one line naming the
  // folder, when another process holds it. A folder where the lock file can be neither made
  // nor opened (read-only) is not locked and not refused: nothing can be saved there anyway.
  static std::unique_ptr<DataDirLock> Acquire(const std::filesystem::path& dir, std::string& error);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
