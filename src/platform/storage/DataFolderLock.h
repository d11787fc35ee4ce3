// One running copy of the game per data folder: two copies writing the same preferences and
// pictures would each overwrite what the other saved.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace hb::platform {

// An advisory lock (flock) on a file in the data folder, held while the object lives. The
// system drops it when the process ends however it ends, so a crash leaves no stale lock.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = "huebrush.lock";

  // Takes the lock without waiting. Nullopt, with `error` naming the folder, when another
  // process holds it. A folder where the lock file can neither be made nor opened (a read-only
  // folder that has none) gives an empty lock that guards nothing: such a folder cannot be
  // written anyway, and the game still runs with it.
  static std::optional<DataFolderLock> acquire(const std::filesystem::path& folder, std::string& error);

  DataFolderLock(DataFolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

  bool holdsLock() const { return fd_ >= 0; }

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace hb::platform
