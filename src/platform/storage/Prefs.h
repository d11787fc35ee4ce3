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
// the process ends).
class Prefs {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";

  // A store that lives only as long as the object.
  static Prefs inMemory(LogSink log = {});
  // Opens (or creates) the database file. A file that is corrupt or cannot be read is renamed to
  // "<file>.corrupt-<n>" with one log line and a fresh file is started in its place; when even
  // that fails the store falls back to memory, also with one log line. Never fails outright.
  static Prefs open(const std::filesystem::path& file, LogSink log = {});
  // open() on prefs.sqlite3 in the folder, after creating it; memory when the folder is unusable.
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

  // False for memory stores, including the fallback after a failed open.
  bool isPersistent() const { return db_ != nullptr; }
  // The database file; empty for memory stores.
  const std::filesystem::path& file() const { return file_; }

 private:
  explicit Prefs(LogSink log);
  enum class OpenResult { Ok, Damaged, Unavailable };
  OpenResult openDatabase(const std::filesystem::path& file, std::string& reason);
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
};

}  // namespace hb::platform
