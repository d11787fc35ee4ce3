// SQLite-backed preference store. Schema: one table `prefs(key TEXT PRIMARY KEY, value)`
// where the column has no declared type, so SQLite keeps each value's own storage class:
// INTEGER for int, REAL for float, TEXT for string. The type of a value is therefore read from
// the value itself and can never disagree with a separate type column.
#include "platform/storage/Prefs.h"

#include <sqlite3.h>

#include <cassert>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/storage/DataFolder.h"

namespace hb::platform {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Another instance of the game holding the lock should delay us, not make us give up the file.
constexpr int kBusyTimeoutMs = 2000;

// Failures that say nothing about the file's health: never move a good database aside for them.
bool isTransient(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

// False for values this store never writes; `out` is then untouched.
bool readValue(sqlite3_stmt* stmt, int column, PrefValue& out) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
      if (v < INT_MIN || v > INT_MAX) return false;
      out.emplace<int>(static_cast<int>(v));
      return true;
    }
    case SQLITE_FLOAT: {
      const double v = sqlite3_column_double(stmt, column);
      // Converting a double outside float's range is undefined; such a value was not written by us.
      if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
      out.emplace<float>(static_cast<float>(v));
      return true;
    }
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      out.emplace<std::string>(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
      return true;
    }
    default:  // NULL or BLOB
      return false;
  }
}

// An empty view may carry a null pointer, which SQLite binds as NULL rather than as the empty
// text: the write would then fail (keys are NOT NULL) or the delete would match nothing.
const char* textOf(std::string_view text) { return text.data() ? text.data() : ""; }

std::string quoted(std::string_view key) {
  std::string text(1, '"');
  text += key;
  text += '"';
  return text;
}

// First free "<file>.corrupt-<n>", so that repeated damage never overwrites an earlier copy.
std::filesystem::path asideName(const std::filesystem::path& file) {
  std::error_code ec;
  for (int n = 1;; ++n) {
    std::filesystem::path candidate = file;
    candidate += ".corrupt-" + std::to_string(n);
    if (!std::filesystem::exists(candidate, ec) && !ec) return candidate;
    if (ec || n > 10000) return {};
  }
}

// Moves the database and its WAL aside together (a stale WAL replayed into a fresh database would
// bring the damage back); the shared-memory index is only a cache and is removed.
bool moveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error) {
  aside = asideName(file);
  if (aside.empty()) {
    error = "no free name to move it to";
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  for (const char* suffix : {"-wal", "-journal"}) {
    std::filesystem::path side = file;
    side += suffix;
    std::filesystem::path sideAside = aside;
    sideAside += suffix;
    if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, sideAside, ec);
  }
  std::filesystem::path shm = file;
  shm += "-shm";
  std::filesystem::remove(shm, ec);
  return true;
}

}  // namespace

std::string_view prefTypeName(PrefType type) {
  switch (type) {
    case PrefType::Int:
      return "int";
    case PrefType::Float:
      return "float";
    case PrefType::String:
      return "string";
  }
  return "?";
}

Prefs::Prefs(LogSink log) : log_(std::move(log)) {}

Prefs::Prefs(Prefs&& other) noexcept
    : values_(std::move(other.values_)),
      log_(std::move(other.log_)),
      file_(std::move(other.file_)),
      db_(std::exchange(other.db_, nullptr)),
      upsert_(std::exchange(other.upsert_, nullptr)),
      erase_(std::exchange(other.erase_, nullptr)),
      writeFailing_(other.writeFailing_) {}

Prefs& Prefs::operator=(Prefs&& other) noexcept {
  if (this != &other) {
    closeDatabase();
    values_ = std::move(other.values_);
    log_ = std::move(other.log_);
    file_ = std::move(other.file_);
    db_ = std::exchange(other.db_, nullptr);
    upsert_ = std::exchange(other.upsert_, nullptr);
    erase_ = std::exchange(other.erase_, nullptr);
    writeFailing_ = other.writeFailing_;
  }
  return *this;
}

Prefs::~Prefs() { closeDatabase(); }

Prefs Prefs::inMemory(LogSink log) { return Prefs(std::move(log)); }

Prefs Prefs::open(const std::filesystem::path& file, LogSink log) {
  Prefs prefs(std::move(log));
  std::string reason;
  std::error_code ec;
  const bool existed = std::filesystem::exists(file, ec);
  OpenResult result = prefs.openDatabase(file, reason);
  if (result == OpenResult::Ok) return prefs;

  if (result == OpenResult::Damaged && existed) {
    std::filesystem::path aside;
    std::string moveError;
    if (!moveAside(file, aside, moveError)) {
      prefs.log("prefs: " + file.string() + " cannot be read (" + reason + ") nor moved aside (" + moveError +
                "); preferences are kept in memory for this run only");
      return prefs;
    }
    std::string retryReason;
    if (prefs.openDatabase(file, retryReason) == OpenResult::Ok) {
      prefs.log("prefs: " + file.string() + " cannot be read (" + reason + "); moved it to " + aside.string() +
                " and started a fresh store");
      return prefs;
    }
    prefs.log("prefs: " + file.string() + " cannot be read (" + reason + "); moved it to " + aside.string() +
              ", but a fresh store cannot be created there either (" + retryReason +
              "); preferences are kept in memory for this run only");
    return prefs;
  }
  prefs.log("prefs: cannot open " + file.string() + " (" + reason +
            "); preferences are kept in memory for this run only");
  return prefs;
}

Prefs Prefs::openIn(DataFolder& folder, LogSink log) {
  // The folder has already logged why it is unusable; one line is enough.
  if (!folder.ensureExists()) return inMemory(std::move(log));
  return open(folder.path() / kFileName, std::move(log));
}

Prefs::OpenResult Prefs::openDatabase(const std::filesystem::path& file, std::string& reason) {
  closeDatabase();
  values_.clear();
  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto failWith = [&](int code) {
    reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    closeDatabase();
    values_.clear();
    return isTransient(code) ? OpenResult::Unavailable : OpenResult::Damaged;
  };
  if (rc != SQLITE_OK) return failWith(rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // Everything is checked before anything is written, so that a file moved aside is exactly the
  // file we found. A valid header does not mean valid pages; a quick check reads them all (the
  // file is tiny). It is also the first read of the header, which is where garbage shows up.
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return failWith(rc);
  rc = sqlite3_step(check);
  std::string verdict = rc == SQLITE_ROW && sqlite3_column_text(check, 0)
                            ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                            : "";
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failWith(rc);
  if (verdict != "ok") {
    closeDatabase();
    reason = "integrity check: " + (verdict.empty() ? std::string("no answer") : verdict);
    return OpenResult::Damaged;
  }

  // A table of our name but another shape (a foreign or future file) is not ours to change.
  sqlite3_stmt* lookup = nullptr;
  rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_schema WHERE name = 'prefs'", -1, &lookup, nullptr);
  if (rc != SQLITE_OK) return failWith(rc);
  rc = sqlite3_step(lookup);
  const bool tableExists = rc == SQLITE_ROW;
  sqlite3_finalize(lookup);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failWith(rc);
  if (tableExists) {
    sqlite3_stmt* probe = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs LIMIT 0", -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK) return failWith(rc);
  }

  // WAL + FULL: each commit fsyncs the log, so a value is on disk when set*() returns, at the cost
  // of one fsync per write (preferences change a few times a minute at most). On file systems
  // without shared memory WAL is refused and SQLite keeps its rollback journal, which with FULL is
  // just as durable.
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema}) {
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failWith(rc);
  }

  sqlite3_stmt* select = nullptr;
  rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr);
  if (rc != SQLITE_OK) return failWith(rc);
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    if (!key) continue;
    std::string keyText(key, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    PrefValue value;
    if (readValue(select, 1, value)) values_.insert_or_assign(std::move(keyText), std::move(value));
    // A row of unreadable type stays in the file but reads as "not set"; the next write of the
    // key replaces it.
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) return failWith(rc);

  rc = sqlite3_prepare_v3(db_,
                          "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                          "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                          -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc != SQLITE_OK) return failWith(rc);
  rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &erase_, nullptr);
  if (rc != SQLITE_OK) return failWith(rc);

  file_ = file;
  return OpenResult::Ok;
}

void Prefs::closeDatabase() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  upsert_ = erase_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  file_.clear();
}

void Prefs::log(std::string_view line) const {
  if (log_) log_(line);
}

void Prefs::reportWrite(int rc, std::string_view key, std::string_view action) {
  if (rc == SQLITE_DONE) {
    writeFailing_ = false;
    return;
  }
  if (!writeFailing_)
    log("prefs: cannot " + std::string(action) + " " + quoted(key) + " in " + file_.string() + " (" +
        sqlite3_errmsg(db_) + "); the change holds for this run only");
  writeFailing_ = true;
}

void Prefs::store(std::string_view key, const PrefValue& value) {
  values_.insert_or_assign(std::string(key), value);
  if (!db_) return;
  sqlite3_reset(upsert_);
  sqlite3_bind_text(upsert_, 1, textOf(key), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(upsert_, 2, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    sqlite3_bind_double(upsert_, 2, static_cast<double>(*f));
  } else {
    const auto& s = std::get<std::string>(value);
    sqlite3_bind_text(upsert_, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  reportWrite(sqlite3_step(upsert_), key, "store");
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
}

int Prefs::getInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  const int* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float Prefs::getFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  const float* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string Prefs::getString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

void Prefs::setInt(std::string_view key, int value) { store(key, PrefValue(value)); }

void Prefs::setFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    log("prefs: refusing to store NaN under " + quoted(key) + "; the old value is kept");
    return;
  }
  store(key, PrefValue(value));
}

void Prefs::setString(std::string_view key, std::string_view value) { store(key, PrefValue(std::string(value))); }

bool Prefs::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::deleteKey(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  if (!db_) return;
  sqlite3_reset(erase_);
  sqlite3_bind_text(erase_, 1, textOf(key), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  reportWrite(sqlite3_step(erase_), key, "delete");
  sqlite3_reset(erase_);
  sqlite3_clear_bindings(erase_);
}

std::vector<PrefEntry> Prefs::entries() const {
  std::vector<PrefEntry> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) out.push_back({key, value});
  return out;
}

}  // namespace hb::platform
