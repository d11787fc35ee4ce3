// Whole-file reads with limits, and writes that replace a file in one step.
#include "platform/storage/FileIo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "StorageTestUtil.h"

namespace hb::platform {
namespace {

// Copies just the characters of the view, with no terminating zero, so an empty string gives an
// empty vector.
std::vector<std::uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

// Each write is shorter than the one before: 13 bytes, then 2, then 0. Writing over the old bytes
// without truncating would read back as "v2rst version".
TEST(FileIo, AtomicWriteReplacesTheFileAndLeavesNothingElse) {
  test::TempDir dir;
  const auto file = std::filesystem::path(dir.path()) / "7.png";
  ASSERT_TRUE(writeFileAtomically(file, bytesOf("first version")).ok());
  ASSERT_TRUE(writeFileAtomically(file, bytesOf("v2")).ok());
  EXPECT_EQ(test::readBytes(file), "v2");
  // Empty content is a valid write: it leaves a file of zero length, which still counts as the one
  // entry below.
  ASSERT_TRUE(writeFileAtomically(file, {}).ok());
  EXPECT_EQ(test::readBytes(file), "");
  int entries = 0;
  // The iterator skips only "." and "..", so a temporary with a hidden name would be counted too.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);  // no temporary left behind
}

TEST(FileIo, FailedWriteKeepsTheOldFile) {
  test::TempDir dir;
  const auto folder = std::filesystem::path(dir.path());
  // The target is a folder: the rename fails after the temporary was written.
  std::filesystem::create_directories(folder / "busy" / "inside");
  auto status = writeFileAtomically(folder / "busy", bytesOf("data"));
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.error().find("busy"), std::string::npos) << status.error();
  EXPECT_TRUE(std::filesystem::is_directory(folder / "busy" / "inside"));
  int entries = 0;
  // Not recursive: "busy" counts once and "inside" not at all, so a leftover temporary would make
  // it 2.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, 1);

  // The write does not create a missing parent folder; that is left to createDirectories.
  EXPECT_FALSE(writeFileAtomically(folder / "missing" / "x.png", bytesOf("data")).ok());
  EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST(FileIo, ReadRefusesWhatIsNotAnOrdinaryFileOfSaneSize) {
  test::TempDir dir;
  const auto folder = std::filesystem::path(dir.path());
  test::writeBytes(folder / "ten", "0123456789");
  EXPECT_EQ(readFile(folder / "ten").value(), bytesOf("0123456789"));
  // The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9.
  EXPECT_TRUE(readFile(folder / "ten", 10).ok());
  EXPECT_EQ(readFile(folder / "ten", 9).code(), std::errc::file_too_large);
  EXPECT_EQ(readFile(folder / "none").code(), std::errc::no_such_file_or_directory);
  EXPECT_FALSE(readFile(folder).ok());
  // A named pipe where a picture should be must not hang the reader.
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  // Nobody opens the other end, so a plain blocking open for reading would wait here for ever.
  EXPECT_FALSE(readFile(folder / "pipe").ok());
}

// What may stand where one of our files should be: each is refused at once, never waited on,
// and nothing of it is changed.
TEST(FileIo, SpecialFilesAreRefusedAtOnceByEveryAccess) {
  test::TempDir dir;
  const auto folder = std::filesystem::path(dir.path());
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(folder / "folder");
  std::filesystem::create_symlink("/dev/null", folder / "device");
  for (const char* name : {"pipe", "folder", "device"}) {
    SCOPED_TRACE(name);
    const auto path = folder / name;
    auto kind = inspectFile(path);
    ASSERT_FALSE(kind.ok());
    EXPECT_NE(kind.error().find("not a regular file"), std::string::npos) << kind.error();
    auto append = openForAppend(path);
    EXPECT_FALSE(append.ok());
    EXPECT_NE(append.error().find(name), std::string::npos) << append.error();
    // A bare rename would succeed over a pipe or a symlink and replace it, so the refusal has to
    // come before that step.
    EXPECT_FALSE(writeFileAtomically(path, bytesOf("x")).ok());
  }
  EXPECT_TRUE(std::filesystem::is_fifo(folder / "pipe"));
  // Looks at the link itself without following it, so a regular file put in its place would be
  // noticed.
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "device"));

  // A missing file is a successful answer with its own kind, not an error.
  EXPECT_EQ(inspectFile(folder / "none").value(), FileKind::Missing);
  test::writeBytes(folder / "plain", "a");
  EXPECT_EQ(inspectFile(folder / "plain").value(), FileKind::Regular);
  auto fd = openForAppend(folder / "plain");
  ASSERT_TRUE(fd.ok()) << fd.error();
  EXPECT_EQ(::write(*fd, "b", 1), 1);
  ::close(*fd);
  // Without append mode the "b" would land at offset 0 and overwrite the "a".
  EXPECT_EQ(test::readBytes(folder / "plain"), "ab");
}

TEST(FileIo, CreateDirectories) {
  test::TempDir dir;
  const auto folder = std::filesystem::path(dir.path()) / "Mixer" / "TargetTexture";
  EXPECT_TRUE(createDirectories(folder).ok());
  // Repeating the call on an existing folder succeeds, so callers need not check first.
  EXPECT_TRUE(createDirectories(folder).ok());
  test::writeBytes(folder / "file", "x");
  EXPECT_FALSE(createDirectories(folder / "file").ok());
  EXPECT_FALSE(createDirectories(folder / "file" / "below").ok());
}

}  // namespace
}  // namespace hb::platform
