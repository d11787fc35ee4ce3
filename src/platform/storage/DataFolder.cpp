// Locating and creating the data folder.
#include "platform/storage/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/storage/FileIo.h"

namespace hb::platform {
namespace {

std::filesystem::path homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // Services started without a login shell may have no HOME; the user database still knows.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* result = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir &&
      *result->pw_dir)
    return result->pw_dir;
  return {};
}

std::filesystem::path withoutTrailingSeparator(std::filesystem::path p) {
  // "dir/" has an empty filename; "/" itself must stay.
  while (p.has_relative_path() && p.filename().empty()) p = p.parent_path();
  return p;
}

}  // namespace

std::filesystem::path DataFolder::defaultPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    std::filesystem::path base(xdg);
    if (base.is_absolute()) return withoutTrailingSeparator(base) / kFolderName;
  }
  std::filesystem::path home = homeFolder();
  if (home.empty()) return {};
  return withoutTrailingSeparator(home) / ".local" / "share" / kFolderName;
}

DataFolder::DataFolder(std::optional<std::filesystem::path> explicitDir, LogSink log) : log_(std::move(log)) {
  std::filesystem::path chosen = explicitDir && !explicitDir->empty() ? *explicitDir : defaultPath();
  if (!chosen.empty() && chosen.is_relative()) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(chosen, ec);
    if (!ec) chosen = absolute;
  }
  path_ = withoutTrailingSeparator(chosen.lexically_normal());
}

bool DataFolder::ensureExists() {
  if (writable_) return *writable_;
  auto report = [&](const std::string& why, const char* consequence = "progress is kept in memory for this run only") {
    if (log_) log_("data folder: " + why + "; " + consequence);
    writable_ = false;
    return false;
  };
  if (path_.empty()) return report("neither XDG_DATA_HOME nor a home folder is set");
  if (WriteStatus made = createDirectories(path_); !made) return report(made.error());

  // Permission bits do not tell the whole story (read-only mounts, root, ACLs): try it.
  std::string probe = (path_ / ".write-test-XXXXXX").string();
  int fd = ::mkostemp(probe.data(), O_CLOEXEC);
  if (fd < 0) {
    std::error_code code(errno, std::generic_category());
    // What is already there (the player's progress) may still be read.
    return report("cannot create files in " + path_.string() + ": " + code.message(), "nothing new is saved in this run");
  }
  ::close(fd);
  ::unlink(probe.c_str());
  writable_ = true;
  return true;
}

}  // namespace hb::platform
