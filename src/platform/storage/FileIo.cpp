// POSIX file access for storage. std::fstream cannot fsync, and it would happily block forever
// on a named pipe planted where a picture file should be.
#include "platform/storage/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace hb::platform {
namespace {

Failure systemFailure(std::string what, const std::filesystem::path& path, int err) {
  std::error_code code(err, std::generic_category());
  return Failure{what + " " + path.string() + ": " + code.message(), code};
}

// Closes a descriptor on every exit path.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closing can report a late write error (NFS, quotas), so the writer checks it.
  int release() {
    int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

}  // namespace

Outcome<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path, std::size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return systemFailure("cannot open", path, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return systemFailure("cannot inspect", path, errno);
  if (!S_ISREG(st.st_mode))
    return Failure{"not a regular file: " + path.string(), std::make_error_code(std::errc::invalid_argument)};
  if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes)
    return Failure{"file too large (" + std::to_string(st.st_size) + " bytes, limit " + std::to_string(maxBytes) +
                       "): " + path.string(),
                   std::make_error_code(std::errc::file_too_large)};

  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return systemFailure("cannot read", path, errno);
    }
    if (n == 0) break;  // the file shrank while we read it; keep what is there
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

WriteStatus writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  if (path.filename().empty())
    return Failure{"cannot write to a folder path: " + path.string(), std::make_error_code(std::errc::invalid_argument)};
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");

  // A hidden name unique to this process and call, so that two writers never share a temporary.
  static std::atomic<unsigned> counter{0};
  std::string tempName = ".";
  tempName += path.filename().string();
  tempName += ".tmp-" + std::to_string(::getpid()) + "-";
  tempName += std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
  const std::filesystem::path temp = folder / tempName;

  FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (fd.get() < 0) return systemFailure("cannot create", temp, errno);

  auto fail = [&](std::string what, int err) {
    Failure f = systemFailure(std::move(what), path, err);
    ::unlink(temp.c_str());
    return f;
  };

  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write", errno);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd.get()) != 0) return fail("cannot flush", errno);
  if (fd.release() != 0) return fail("cannot close", errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace", errno);

  // The rename lives in the folder's entry list; without this a crash can bring back the old file.
  // Some file systems refuse fsync on folders, and the data itself is already safe, so errors
  // here are not failures of the write.
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return {};
}

WriteStatus createDirectories(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) return Failure{"cannot create folder " + path.string() + ": " + ec.message(), ec};
  if (!std::filesystem::is_directory(path, ec))
    return Failure{"not a folder: " + path.string(), std::make_error_code(std::errc::not_a_directory)};
  return {};
}

}  // namespace hb::platform
