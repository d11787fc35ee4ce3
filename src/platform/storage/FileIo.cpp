// POSIX file access for storage. std::fstream cannot fsync, and it would happily block forever
// on a named pipe planted where a picture file should be.
#include "platform/storage/FileIo.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>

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
  // Hands the open descriptor to the caller, who closes it.
  int take() { return std::exchange(fd_, -1); }
  // Closing can report a late write error (NFS, quotas), so the writer checks it.
  int release() {
    int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

Failure notRegular(const std::filesystem::path& path) {
  return Failure{"not a regular file: " + path.string(), std::make_error_code(std::errc::invalid_argument)};
}

// O_NONBLOCK: opening a FIFO would otherwise wait for the other end (for ever, for a write
// with no reader). The flag is dropped again once fstat has shown a regular file, where it
// means nothing anyway. Fills `st`.
Outcome<int> openRegular(const std::filesystem::path& path, int flags, struct stat& st) {
  FileDescriptor fd(::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644));
  if (fd.get() < 0) {
    // Opening a folder for writing says EISDIR; a FIFO without a reader says ENXIO.
    if (errno == EISDIR || errno == ENXIO) return notRegular(path);
    return systemFailure("cannot open", path, errno);
  }
  if (::fstat(fd.get(), &st) != 0) return systemFailure("cannot inspect", path, errno);
  if (!S_ISREG(st.st_mode)) return notRegular(path);
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  return fd.take();
}

// A process that can no longer finish (or clean up) a temporary it made.
bool processGone(long pid) {
  if (pid <= 0 || pid == ::getpid()) return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// The pid in ".<name>.tmp-<pid>-<n>", or 0 when the name is not one of our temporaries.
long temporaryOwner(std::string_view name) {
  constexpr std::string_view kMark = ".tmp-";
  if (name.size() < 2 || name.front() != '.') return 0;
  const auto mark = name.rfind(kMark);
  if (mark == std::string_view::npos || mark < 2) return 0;
  std::string_view rest = name.substr(mark + kMark.size());
  const auto dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return 0;
  long pid = 0, n = 0;
  auto [p1, e1] = std::from_chars(rest.data(), rest.data() + dash, pid);
  auto [p2, e2] = std::from_chars(rest.data() + dash + 1, rest.data() + rest.size(), n);
  if (e1 != std::errc{} || p1 != rest.data() + dash || e2 != std::errc{} || p2 != rest.data() + rest.size()) return 0;
  return pid;
}

}  // namespace

Outcome<FileKind> inspectFile(const std::filesystem::path& path) {
  struct stat st {};
  auto fd = openRegular(path, O_RDONLY, st);
  if (!fd) {
    if (fd.code() == std::errc::no_such_file_or_directory) return FileKind::Missing;
    // A file we may not read is still a file: stat() cannot block, and tells its kind.
    if (fd.code() == std::errc::permission_denied && ::stat(path.c_str(), &st) == 0)
      return S_ISREG(st.st_mode) ? Outcome<FileKind>(FileKind::Regular) : Outcome<FileKind>(notRegular(path));
    return Failure{fd.error(), fd.code()};
  }
  ::close(*fd);
  return FileKind::Regular;
}

Outcome<int> openForAppend(const std::filesystem::path& path) {
  struct stat st {};
  return openRegular(path, O_WRONLY | O_CREAT | O_APPEND, st);
}

Outcome<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path, std::size_t maxBytes) {
  struct stat st {};
  auto opened = openRegular(path, O_RDONLY, st);
  if (!opened) return Failure{opened.error(), opened.code()};
  FileDescriptor fd(*opened);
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
  // Renaming over a FIFO or a device node would "work" and replace something that is not ours.
  if (auto kind = inspectFile(path); !kind) return Failure{kind.error(), kind.code()};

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

int removeStaleTemporaries(const std::filesystem::path& folder, const LogSink& log) {
  std::error_code ec;
  // Not following links: a link in the data folder to somewhere else is not ours to clean.
  std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::none, ec), end;
  int removed = 0;
  for (; !ec && it != end; it.increment(ec)) {
    if (it.depth() > 3) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string name = it->path().filename().string();
    const long owner = temporaryOwner(name);
    std::error_code typeEc;
    if (owner == 0 || !it->is_regular_file(typeEc) || it->is_symlink(typeEc) || !processGone(owner)) continue;
    std::error_code rmEc;
    if (std::filesystem::remove(it->path(), rmEc)) {
      ++removed;
    } else if (rmEc && log) {
      log("storage: cannot remove the leftover " + it->path().string() + ": " + rmEc.message());
    }
  }
  if (removed > 0 && log)
    log("storage: removed " + std::to_string(removed) + " unfinished save" + (removed == 1 ? "" : "s") +
        " left by a stopped run in " + folder.string());
  return removed;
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
