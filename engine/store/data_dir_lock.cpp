#include "engine/store/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& dir,
                                                  std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path path = dir / kLockFile;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // NOTE: a read-only folder may still hold the lock file of an earlier run; a shared
  // descriptor locks as well as a writable one.
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::unique_ptr<DataDirLock>(new DataDirLock(-1));
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) {
      error = "the save folder " + dir.string() + " is in use by another running game";
      return nullptr;
    }
    return std::unique_ptr<DataDirLock>(new DataDirLock(-1));
  }
  return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace engine
