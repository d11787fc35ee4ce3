// Where the data folder is, and what happens when it cannot be used.
#include "platform/storage/DataFolder.h"
#include "platform/storage/DataFolderLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "StorageTestUtil.h"

namespace hb::platform {
namespace {

using test::LogCapture;
using test::TempDir;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  // Only the pointer to the name is kept, so the name must outlive this object; the literals used
  // here do.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied, because changing the environment can invalidate the pointer getenv
    // returned. A variable that was unset leaves old_ empty.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  // An unset variable is removed again, not left as an empty string, so the two states stay
  // distinct for later tests.
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataFolder, DefaultLocationFollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // A trailing slash makes no difference, and an empty XDG value counts the same as an unset one:
  // both fall back to .local/share under HOME.
  const Case cases[] = {
      {"/xdg/data", "/home/ann", "/xdg/data/huebrush"},
      {"/xdg/data/", "/home/ann", "/xdg/data/huebrush"},
      {nullptr, "/home/ann", "/home/ann/.local/share/huebrush"},
      {"", "/home/ann", "/home/ann/.local/share/huebrush"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/huebrush"},  // XDG says: ignore it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DataFolder::defaultPath(), c.expected);
    EXPECT_EQ(DataFolder().pathString(), c.expected);
  }
}

TEST(DataFolder, ExplicitFolderWinsAndIsMadeAbsolute) {
  ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
  EXPECT_EQ(DataFolder(std::filesystem::path("/srv/hb/")).pathString(), "/srv/hb");
  const DataFolder relative(std::filesystem::path("save/slot1"));
  EXPECT_TRUE(relative.path().is_absolute());
  // A relative folder is resolved against the current directory, so the path doesn't shift if that
  // directory changes later.
  EXPECT_EQ(relative.path(), std::filesystem::current_path() / "save" / "slot1");
}

TEST(DataFolder, CreatedOnDemandWithParents) {
  TempDir dir;
  LogCapture log;
  DataFolder folder(std::filesystem::path(dir.path()) / "x" / "y" / "huebrush", log.sink());
  EXPECT_FALSE(std::filesystem::exists(folder.path()));
  // Asking about a missing folder answers no and doesn't create it; only ensureExists makes it,
  // along with its parents x and y.
  EXPECT_FALSE(folder.isWritable());
  EXPECT_TRUE(folder.ensureExists());
  EXPECT_TRUE(std::filesystem::is_directory(folder.path()));
  EXPECT_TRUE(folder.isWritable());
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));  // the write probe cleaned up
  EXPECT_TRUE(log.lines.empty());
}

TEST(DataFolder, UnusableFolderIsReportedOnce) {
  TempDir dir;
  LogCapture log;
  // A plain file can't have children, so creating a folder beneath it fails for any user, even one
  // whom permission bits wouldn't stop.
  const auto blocker = std::filesystem::path(dir.path()) / "file";
  test::writeBytes(blocker, "x");
  DataFolder folder(blocker / "huebrush", log.sink());
  EXPECT_FALSE(folder.ensureExists());
  // The second attempt still reports failure to its caller but adds no second log line.
  EXPECT_FALSE(folder.ensureExists());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find(blocker.string()), std::string::npos) << log.lines[0];
}

TEST(DataFolderLock, OneHolderPerFolderUntilItLetsGo) {
  TempDir dir;
  const std::filesystem::path a = std::filesystem::path(dir.path()) / "a", b = std::filesystem::path(dir.path()) / "b";
  std::filesystem::create_directories(a);
  std::filesystem::create_directories(b);
  std::string error;
  std::optional<DataFolderLock> first = DataFolderLock::acquire(a, error);
  ASSERT_TRUE(first && first->holdsLock()) << error;

  // Refused even within the same process, so the lock belongs to the object that holds it and not
  // to the process as a whole.
  std::optional<DataFolderLock> second = DataFolderLock::acquire(a, error);
  EXPECT_FALSE(second);
  EXPECT_NE(error.find(a.string()), std::string::npos) << error;
  EXPECT_NE(error.find("already running"), std::string::npos) << error;
  std::string other;
  // The lock on b is a temporary, released at the end of this statement, which leaves b free to be
  // taken again below.
  EXPECT_TRUE(DataFolderLock::acquire(b, other)) << "another folder is another copy's: " << other;

  DataFolderLock moved = std::move(*first);
  // Destroys the object that was moved from; it no longer owns the lock and must not release it.
  first.reset();
  EXPECT_FALSE(DataFolderLock::acquire(a, error)) << "a moved lock is still held";
  // The lock on b is taken before the one on a is dropped, and value() throws if b was refused.
  moved = DataFolderLock::acquire(b, other).value();  // assigning lets the old folder go
  EXPECT_TRUE(DataFolderLock::acquire(a, error)) << error;
}

TEST(DataFolderLock, AFolderThatCannotHoldTheFileGuardsNothing) {
  TempDir dir;
  std::string error;
  std::optional<DataFolderLock> lock = DataFolderLock::acquire(std::filesystem::path(dir.path()) / "missing", error);
  // A folder that can't hold the lock file still yields an object, just one that holds nothing.
  // Callers can tell this from a folder in use, where the result is empty and the error is filled.
  ASSERT_TRUE(lock);
  EXPECT_FALSE(lock->holdsLock());
  EXPECT_TRUE(error.empty()) << error;
}

}  // namespace
}  // namespace hb::platform
