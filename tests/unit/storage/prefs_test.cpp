// The preference store: typed values, defaults, persistence, and surviving a damaged file.
#include "platform/storage/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <functional>

#include "StorageTestUtil.h"
#include "WriteBlock.h"
#include "platform/storage/DataFolder.h"

namespace hb::platform {
namespace {

using test::LogCapture;
using test::TempDir;

class PrefsFile : public ::testing::Test {
 public:
  std::filesystem::path file() const { return std::filesystem::path(dir.path()) / Prefs::kFileName; }
  std::filesystem::path aside(int n) const {
    auto p = file();
    p += ".corrupt-" + std::to_string(n);
    return p;
  }
  // Runs raw SQL on the store's file, as another program (or a bad disk) might.
  void rawSql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }
  TempDir dir;
  LogCapture log;
};

// Typed reads, defaults and wrong types behave the same whether the store is on disk or not.
TEST(Prefs, TypedValuesDefaultsAndWrongTypes) {
  TempDir dir;
  for (bool onDisk : {false, true}) {
    SCOPED_TRACE(onDisk ? "file store" : "memory store");
    Prefs prefs = onDisk ? Prefs::open(std::filesystem::path(dir.path()) / "p.sqlite3") : Prefs::inMemory();
    EXPECT_EQ(prefs.isPersistent(), onDisk);

    EXPECT_EQ(prefs.getInt("CurrentPuzzle", 1), 1);
    EXPECT_EQ(prefs.getFloat("volume", 0.25f), 0.25f);
    EXPECT_EQ(prefs.getString("NewColor_0", "nil"), "nil");
    EXPECT_FALSE(prefs.hasKey("CurrentPuzzle"));

    prefs.setInt("CurrentPuzzle", -2147483647 - 1);
    prefs.setFloat("volume", 0.5019608f);
    prefs.setString("NewColor_0", "1,0.5019608,0");
    prefs.setString("empty", "");
    EXPECT_EQ(prefs.getInt("CurrentPuzzle", 1), -2147483647 - 1);
    EXPECT_EQ(prefs.getFloat("volume", 0), 0.5019608f);
    EXPECT_EQ(prefs.getString("NewColor_0", "nil"), "1,0.5019608,0");
    EXPECT_TRUE(prefs.hasKey("empty"));
    EXPECT_EQ(prefs.getString("empty", "nil"), "");

    // A value of another type is "not set" for the reader, whatever it holds.
    EXPECT_EQ(prefs.getFloat("CurrentPuzzle", 7.0f), 7.0f);
    EXPECT_EQ(prefs.getString("CurrentPuzzle", "x"), "x");
    EXPECT_EQ(prefs.getInt("NewColor_0", 3), 3);
    EXPECT_EQ(prefs.getInt("volume", 3), 3);

    // Overwriting changes the type.
    prefs.setString("CurrentPuzzle", "5");
    EXPECT_EQ(prefs.getInt("CurrentPuzzle", 1), 1);

    prefs.deleteKey("volume");
    prefs.deleteKey("never-there");
    EXPECT_FALSE(prefs.hasKey("volume"));

    const auto entries = prefs.entries();
    ASSERT_EQ(entries.size(), 3u);  // sorted by key
    EXPECT_EQ(entries[0].key, "CurrentPuzzle");
    EXPECT_EQ(entries[0].type(), PrefType::String);
    EXPECT_EQ(entries[1].key, "NewColor_0");
    EXPECT_EQ(entries[2].key, "empty");
    EXPECT_EQ(prefTypeName(PrefType::Float), "float");
  }
}

TEST_F(PrefsFile, ValuesSurviveReopen) {
  {
    Prefs prefs = Prefs::open(file(), log.sink());
    prefs.setInt("CurrentPuzzle", 6);
    prefs.setInt("music", 1);
    prefs.setFloat("scroll", -0.125f);
    prefs.setString("NewColor_3", "0.2,0.4,0.6");
    prefs.setString("gone", "soon");
    prefs.deleteKey("gone");
    prefs.setInt("music", 0);
  }
  Prefs again = Prefs::open(file(), log.sink());
  EXPECT_TRUE(again.isPersistent());
  EXPECT_EQ(again.getInt("CurrentPuzzle", 1), 6);
  EXPECT_EQ(again.getInt("music", 1), 0);
  EXPECT_EQ(again.getFloat("scroll", 0), -0.125f);
  EXPECT_EQ(again.getString("NewColor_3", "nil"), "0.2,0.4,0.6");
  EXPECT_FALSE(again.hasKey("gone"));
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// A write is in the file when the call returns: another connection sees it while the store is
// still open (nothing is waiting in a buffer for the destructor).
TEST_F(PrefsFile, WriteIsInTheFileWhenTheCallReturns) {
  Prefs prefs = Prefs::open(file());
  prefs.setInt("CurrentPuzzle", 9);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key='CurrentPuzzle'", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 9);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

// Whatever is wrong with the file, the game gets a working, persistent, empty store, the old file
// is kept beside it for inspection, and the log has exactly one line about it.
TEST_F(PrefsFile, DamagedFileIsMovedAsideAndAFreshStoreUsed) {
  struct Damage {
    const char* name;
    std::function<void(PrefsFile&)> apply;
  };
  const Damage cases[] = {
      {"garbage bytes", [](PrefsFile& t) { test::writeBytes(t.file(), std::string(5000, '\x5a')); }},
      {"truncated database",
       [](PrefsFile& t) {
         {
           Prefs p = Prefs::open(t.file());
           for (int i = 0; i < 200; ++i) p.setString(std::to_string(i), std::string(100, 'v'));
         }
         std::string bytes = test::readBytes(t.file());
         ASSERT_GT(bytes.size(), 4096u);
         test::writeBytes(t.file(), bytes.substr(0, 100) + std::string(bytes.size() - 100, '\0'));
       }},
      {"foreign table of the same name",
       [](PrefsFile& t) { t.rawSql("CREATE TABLE prefs (name TEXT, score INTEGER)"); }},
  };
  for (const auto& damage : cases) {
    SCOPED_TRACE(damage.name);
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    log.lines.clear();
    damage.apply(*this);
    const std::string damagedBytes = test::readBytes(file());

    Prefs prefs = Prefs::open(file(), log.sink());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("moved it to"), std::string::npos) << log.lines[0];
    EXPECT_TRUE(prefs.isPersistent());
    EXPECT_TRUE(prefs.entries().empty());
    EXPECT_TRUE(test::readBytes(aside(1)) == damagedBytes) << "the copy kept aside is not the file we found";

    prefs.setInt("CurrentPuzzle", 4);
    Prefs again = Prefs::open(file(), log.sink());
    EXPECT_EQ(again.getInt("CurrentPuzzle", 1), 4);
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

TEST_F(PrefsFile, RepeatedDamageKeepsEveryEarlierCopy) {
  test::writeBytes(file(), "first garbage, long enough to be a header of sorts.............................");
  { Prefs p = Prefs::open(file(), log.sink()); }
  {
    Prefs p = Prefs::open(file(), log.sink());
    p.setInt("x", 1);
  }
  test::writeBytes(file(), std::string(4096, '\xff'));
  Prefs p = Prefs::open(file(), log.sink());
  EXPECT_TRUE(p.isPersistent());
  EXPECT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(test::readBytes(aside(1)).substr(0, 5), "first");
  EXPECT_TRUE(test::readBytes(aside(2)) == std::string(4096, '\xff'));
}

// Values that this game never writes (other programs, bit rot) read as "not set", are left out
// of the dump, and are replaced by the next write of their key.
TEST_F(PrefsFile, UnreadableValuesReadAsNotSet) {
  { Prefs p = Prefs::open(file()); }
  rawSql(
      "INSERT INTO prefs VALUES ('blob', x'00ff'), ('null', NULL), ('huge', 9000000000), "
      "('tiny', -9000000000), ('farFloat', 1e300), ('fine', 3)");
  Prefs prefs = Prefs::open(file(), log.sink());
  EXPECT_TRUE(log.lines.empty());
  for (const char* key : {"blob", "null", "huge", "tiny", "farFloat"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(prefs.hasKey(key));
    EXPECT_EQ(prefs.getInt(key, 11), 11);
    EXPECT_EQ(prefs.getFloat(key, 1.5f), 1.5f);
    EXPECT_EQ(prefs.getString(key, "nil"), "nil");
  }
  ASSERT_EQ(prefs.entries().size(), 1u);
  EXPECT_EQ(prefs.getInt("fine", 0), 3);

  prefs.setInt("huge", 12);
  Prefs again = Prefs::open(file());
  EXPECT_EQ(again.getInt("huge", 0), 12);
}

TEST_F(PrefsFile, NaNIsRefusedAndTheOldValueKept) {
  Prefs prefs = Prefs::open(file(), log.sink());
  prefs.setFloat("scroll", 0.5f);
  prefs.setFloat("scroll", std::nanf(""));
  EXPECT_EQ(prefs.getFloat("scroll", 0), 0.5f);
  EXPECT_EQ(log.lines.size(), 1u);
  Prefs again = Prefs::open(file());
  EXPECT_EQ(again.getFloat("scroll", 0), 0.5f);
}

// A data folder that cannot exist (its parent is a file) leaves the game with a memory store and
// one log line; progress still works for the run.
TEST_F(PrefsFile, UnusableFolderFallsBackToMemory) {
  const auto blocker = std::filesystem::path(dir.path()) / "not-a-folder";
  test::writeBytes(blocker, "x");
  DataFolder folder(blocker / "huebrush", log.sink());
  Prefs prefs = Prefs::openIn(folder, log.sink());
  EXPECT_FALSE(prefs.isPersistent());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("memory"), std::string::npos) << log.lines[0];
  prefs.setInt("CurrentPuzzle", 3);
  EXPECT_EQ(prefs.getInt("CurrentPuzzle", 1), 3);
}

// A good store that cannot be written is the player's progress, not damage: it is read, changes
// hold for the run, one line says they will not be kept, and nothing is moved or changed, so the
// progress is all there again once the file can be written.
TEST_F(PrefsFile, AStoreThatCannotBeWrittenIsReadAndLeftAsItIs) {
  const std::filesystem::path folder = dir.path();
  for (bool wholeFolder : {false, true}) {
    SCOPED_TRACE(wholeFolder ? "read-only folder" : "read-only file");
    {
      Prefs p = Prefs::open(file());
      p.setInt("CurrentPuzzle", 7);
      p.setString("NewColor_0", "1,0,0");
    }
    const std::string before = test::readBytes(file());
    log.lines.clear();
    {
      test::WriteBlock block(wholeFolder ? folder : file());
      if (!block.ok()) GTEST_SKIP() << "this file system cannot make files read-only";
      DataFolder data(folder, log.sink());
      Prefs prefs = Prefs::openIn(data, log.sink());
      EXPECT_TRUE(prefs.isReadOnly());
      EXPECT_TRUE(prefs.losesChanges());
      EXPECT_EQ(prefs.getInt("CurrentPuzzle", 1), 7);
      EXPECT_EQ(prefs.getString("NewColor_0", "nil"), "1,0,0");
      prefs.setInt("CurrentPuzzle", 9);
      EXPECT_EQ(prefs.getInt("CurrentPuzzle", 1), 9) << "changes hold for the run";
      ASSERT_FALSE(log.lines.empty());
      EXPECT_NE(log.lines.back().find("changes are kept for this run only"), std::string::npos) << log.lines.back();
      EXPECT_EQ(log.lines.size(), wholeFolder ? 2u : 1u) << "the folder line, then the store's";
    }
    EXPECT_FALSE(std::filesystem::exists(aside(1)));
    EXPECT_TRUE(test::readBytes(file()) == before) << "the file is untouched";
    Prefs again = Prefs::open(file(), log.sink());
    EXPECT_FALSE(again.isReadOnly());
    EXPECT_EQ(again.getInt("CurrentPuzzle", 1), 7);
  }
}

// Another running copy of the game holding the store's write lock: waited for, then read.
TEST_F(PrefsFile, AStoreLockedByAnotherCopyIsReadNotDiscarded) {
  {
    Prefs p = Prefs::open(file());
    p.setInt("CurrentPuzzle", 5);
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                "INSERT INTO prefs VALUES ('held', 1)", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    Prefs prefs = Prefs::open(file(), log.sink());
    EXPECT_TRUE(prefs.losesChanges());
    EXPECT_FALSE(std::filesystem::exists(aside(1))) << "a lock is not damage";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("for this run only"), std::string::npos) << log.lines[0];
    EXPECT_EQ(prefs.getInt("CurrentPuzzle", 1), 5) << "the progress shows";
    prefs.setInt("CurrentPuzzle", 6);
    EXPECT_EQ(prefs.getInt("CurrentPuzzle", 1), 6);
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  Prefs again = Prefs::open(file());
  EXPECT_EQ(again.getInt("CurrentPuzzle", 1), 5);
}

// A copy started later takes the write lock and keeps it: our next write waits once, then the
// run goes on in memory instead of freezing on every later write.
TEST_F(PrefsFile, AStoreThatBecomesLockedGoesOnInMemory) {
  Prefs prefs = Prefs::open(file(), log.sink());
  prefs.setInt("CurrentPuzzle", 3);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('held', 1)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  prefs.setInt("CurrentPuzzle", 4);
  prefs.setInt("CurrentPuzzle", 5);
  EXPECT_TRUE(prefs.isReadOnly());
  EXPECT_EQ(prefs.getInt("CurrentPuzzle", 1), 5);
  EXPECT_EQ(log.lines.size(), 1u);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(Prefs::open(file()).getInt("CurrentPuzzle", 1), 3);
}

// A FIFO (SQLite would wait on it for ever), a folder or a device where the store should be:
// refused at once, left alone, and the game runs on a memory store.
TEST_F(PrefsFile, SomethingThatIsNotAFileIsRefusedAtOnceAndLeftAlone) {
  const std::filesystem::path folder = dir.path();
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(folder / "folder");
  std::filesystem::create_symlink("/dev/null", folder / "device");
  for (const char* name : {"pipe", "folder", "device"}) {
    SCOPED_TRACE(name);
    log.lines.clear();
    Prefs prefs = Prefs::open(folder / name, log.sink());
    EXPECT_FALSE(prefs.isPersistent());
    EXPECT_TRUE(prefs.losesChanges());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("not a regular file"), std::string::npos) << log.lines[0];
    EXPECT_FALSE(std::filesystem::exists(folder / (std::string(name) + ".corrupt-1")));
  }
  EXPECT_TRUE(std::filesystem::is_fifo(folder / "pipe"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "folder"));
}

TEST_F(PrefsFile, OpenInCreatesTheFolderAndTheFile) {
  DataFolder folder(std::filesystem::path(dir.path()) / "a" / "b" / "huebrush", log.sink());
  {
    Prefs prefs = Prefs::openIn(folder, log.sink());
    EXPECT_TRUE(prefs.isPersistent());
    prefs.setInt("sound", 1);
  }
  EXPECT_TRUE(std::filesystem::exists(folder.path() / Prefs::kFileName));
  Prefs again = Prefs::openIn(folder);
  EXPECT_EQ(again.getInt("sound", 0), 1);
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace hb::platform
