// Taking away the right to write a file or folder for the length of a test, for any user.
#pragma once
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

namespace hb::test {

// Takes the right to write `path` away for the life of the object, in the way that holds for the
// user running the test: root ignores permission bits, so for root the file or folder is made
// immutable (as `chattr +i` does), which the kernel enforces for everyone.
class WriteBlock {
 public:
  WriteBlock(const WriteBlock&) = delete;
  WriteBlock& operator=(const WriteBlock&) = delete;
  explicit WriteBlock(std::filesystem::path path) : path_(std::move(path)) {
    struct stat st {};
    ::stat(path_.c_str(), &st);
    mode_ = st.st_mode & 07777;
    if (::geteuid() != 0) {
      ok_ = ::chmod(path_.c_str(), S_ISDIR(st.st_mode) ? 0555 : 0444) == 0;
      return;
    }
    immutable_ = true;
    ok_ = setImmutable(true);
  }
  ~WriteBlock() {
    if (!ok_) return;
    if (immutable_) setImmutable(false);
    else ::chmod(path_.c_str(), mode_);
  }
  bool ok() const { return ok_; }

 private:
  bool setImmutable(bool on) {
    int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
  }
  std::filesystem::path path_;
  mode_t mode_ = 0644;
  bool immutable_ = false;
  bool ok_ = false;
};

}  // namespace hb::test
