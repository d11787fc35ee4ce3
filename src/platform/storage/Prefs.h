// The preference store: small typed values under string keys that outlive the process.
// Backed by SQLite in the data folder; every write is on disk when the call returns.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/storage/Outcome.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hb::platform {

class DataFolder;

enum class PrefType { Int, Float, String };
std::string_view prefTypeName(PrefType type);  // "int", "float", "string"

using PrefValue = std::variant<int, float, std::string>;

struct PrefEntry {
  std::string key;
  PrefValue value;
  PrefType type() const { return static_cast<PrefType>(value.index()); }
};

// All values are cached in memory at open, so reads never touch the disk; writes go through to
// SQLite (WAL journal, synchronous=FULL) before they return. A stored value whose type differs
// from the one asked for reads as "not set", as does anything the file holds that is not a
// 32-bit integer, a finite float or text: a damaged value cannot take the game down.
//
// Main thread only. A store is either backed by a file or held in memory: in memory for tests,
// and as the fallback when the file cannot be used (the game keeps running; progress lasts until
// the process ends). A file that can be read but not written (read-only file, folder or file
// system, immutable file, or held locked by another running copy of the game) is read once and
// then used in memory: the player's progress shows, and changes last for the run.
class Prefs {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";

  // A store that lives only as long as the object.
  static Prefs inMemory(LogSink log = {});
  // Opens (or creates) the database file. Only a file that SQLite finds damaged (not a database,
  // corrupt, malformed, or holding a table of our name but another shape) is renamed to
  // "<file>.corrupt-<n>", with one log line, and a fresh file is started in its place. A file
  // that cannot be written is read and used read-only (see above), with one log line. Anything
  // else (no file can be made, a folder, FIFO or device where the file should be) falls back to
  // memory, also with one log line. Never fails outright, never blocks for more than a moment.
  static Prefs open(const std::filesystem::path& file, LogSink log = {});
  // open() on prefs.sqlite3 in the folder, after creating it. A folder that cannot be written
  // still gives its store read-only; memory when there is none.
  static Prefs openIn(DataFolder& folder, LogSink log = {});

  Prefs(Prefs&&) noexcept;
  Prefs& operator=(Prefs&&) noexcept;
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;
  ~Prefs();

  int getInt(std::string_view key, int defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

  void setInt(std::string_view key, int value);
  // NaN cannot be stored (SQLite would turn it into NULL); it is refused with a log line.
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);

  // Every readable entry, sorted by key: for the state dump.
  std::vector<PrefEntry> entries() const;

  // False for memory stores, including the fallback after a failed open and a read-only file.
  bool isPersistent() const { return db_ != nullptr; }
  // The store was read from a file that cannot be written: changes last for this run only.
  bool isReadOnly() const { return readOnly_; }
  // Changes will be lost when the game ends although a file store was asked for: read-only,
  // or the fallback to memory. The menu tells the player.
  bool losesChanges() const { return readOnly_ || fellBack_; }
  // The database file; empty for memory stores.
  const std::filesystem::path& file() const { return file_; }

 private:
  explicit Prefs(LogSink log);
  // Damaged: SQLite says the file is no database of ours. ReadOnly: it exists but cannot be
  // written now (permissions, read-only mount, a lock held by another process).
  enum class OpenResult { Ok, Damaged, ReadOnly, Unavailable };
  enum class Access { ReadWrite, ReadOnly, Immutable };
  OpenResult openDatabase(const std::filesystem::path& file, std::string& reason, Access access = Access::ReadWrite);
  int readValues();  // SQLITE_DONE, or the error that stopped it
  bool openReadOnly(const std::filesystem::path& file, const std::string& whyNotWritable);
  void fallBack(std::string_view line);
  void closeDatabase();
  void store(std::string_view key, const PrefValue& value);
  void reportWrite(int rc, std::string_view key, std::string_view action);
  void log(std::string_view line) const;

  std::map<std::string, PrefValue, std::less<>> values_;
  LogSink log_;
  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  bool writeFailing_ = false;  // only the first of a run of failed writes is logged
  bool readOnly_ = false;
  bool fellBack_ = false;
};

}  // namespace hb::platform
