/*
 * Ties an flock to an open descriptor: acquire() passes it to the returned object, and closing it
 * on destruction or reassignment gives the lock up.
 */
#include "platform/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace hb::platform {

std::optional<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& folder, std::string& error) {
  const std::string file = (folder / kFileName).string();
  // Close-on-exec: the helpers the game starts (xdg-open, say) must not keep the lock alive.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  // flock needs no write access, so an existing lock file still guards here.
  if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);  // read-only folder
  if (fd < 0) return DataFolderLock(-1);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Saved first, since close() may overwrite errno.
    const int why = errno;
    ::close(fd);
    if (why != EWOULDBLOCK) return DataFolderLock(-1);  // a file system without locks
    error = "Huebrush is already running with the data folder " + folder.string() +
            "; close that copy first, or start this one with its own --data-dir";
    return std::nullopt;
  }
  return DataFolderLock(fd);
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    // Without this the old descriptor would leak and keep its lock held.
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  // The file stays: unlinking it could let two processes lock different files under one name.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace hb::platform
