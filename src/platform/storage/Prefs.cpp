// SQLite-backed preference store. Schema: one table `prefs(key TEXT PRIMARY KEY, value)`
// where the column has no declared type, so SQLite keeps each value's own storage class:
// INTEGER for int, REAL for float, TEXT for string. The type of a value is therefore read from
// the value itself and can never disagree with a separate type column.
#include "platform/storage/Prefs.h"

#include <sqlite3.h>

#include <cassert>
#include <cctype>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/core/Quote.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/FileIo.h"

namespace hb::platform {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Another instance of the game holding the lock should delay us, not make us give up the file.
constexpr int kBusyTimeoutMs = 2000;
// Once the store has been found busy, reading it read-only waits only a moment more.
constexpr int kReadOnlyBusyTimeoutMs = 250;

// What a failed call says about the file. Only SQLite's own verdict that the bytes are no
// database, or a damaged one, may send a file aside: a file that merely cannot be written (or is
// busy) still holds the player's progress.
enum class Verdict { Damaged, NotWritable, Unavailable };
Verdict verdictOf(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return Verdict::Damaged;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_AUTH:
    case SQLITE_IOERR:
      return Verdict::NotWritable;
    default:  // out of memory, disk full, interrupted: nothing to conclude about the file
      return Verdict::Unavailable;
  }
}

// "file:" URI of a path, for the immutable open: every byte outside the unreserved set and "/"
// is %-escaped, so that "?", "#" and "%" in a folder name stay part of the name.
std::string fileUri(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?immutable=1";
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
      writeFailing_(other.writeFailing_),
      readOnly_(other.readOnly_),
      fellBack_(other.fellBack_) {}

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
    readOnly_ = other.readOnly_;
    fellBack_ = other.fellBack_;
  }
  return *this;
}

Prefs::~Prefs() { closeDatabase(); }

Prefs Prefs::inMemory(LogSink log) { return Prefs(std::move(log)); }

Prefs Prefs::open(const std::filesystem::path& file, LogSink log) {
  Prefs prefs(std::move(log));
  // SQLite would open a FIFO and then wait on it for ever, and "repair" a device by writing to it.
  auto kind = inspectFile(file);
  if (!kind) {
    prefs.fallBack("prefs: " + kind.error() + "; preferences are kept in memory for this run only");
    return prefs;
  }
  const bool existed = *kind == FileKind::Regular;
  std::string reason;
  OpenResult result = prefs.openDatabase(file, reason);
  if (result == OpenResult::Ok) return prefs;

  if (result == OpenResult::ReadOnly && existed && prefs.openReadOnly(file, reason)) return prefs;
  if (result == OpenResult::Damaged && existed) {
    std::filesystem::path aside;
    std::string moveError;
    if (!moveAside(file, aside, moveError)) {
      prefs.fallBack("prefs: " + file.string() + " cannot be read (" + reason + ") nor moved aside (" + moveError +
                     "); preferences are kept in memory for this run only");
      return prefs;
    }
    std::string retryReason;
    if (prefs.openDatabase(file, retryReason) == OpenResult::Ok) {
      prefs.log("prefs: " + file.string() + " cannot be read (" + reason + "); moved it to " + aside.string() +
                " and started a fresh store");
      return prefs;
    }
    prefs.fallBack("prefs: " + file.string() + " cannot be read (" + reason + "); moved it to " + aside.string() +
                   ", but a fresh store cannot be created there either (" + retryReason +
                   "); preferences are kept in memory for this run only");
    return prefs;
  }
  prefs.fallBack("prefs: cannot open " + file.string() + " (" + reason +
                 "); preferences are kept in memory for this run only");
  return prefs;
}

bool Prefs::openReadOnly(const std::filesystem::path& file, const std::string& whyNotWritable) {
  // A plain read-only open needs the WAL index beside the file, which a read-only folder may not
  // let SQLite create; the immutable form reads the file as it is.
  std::string reason;
  if (openDatabase(file, reason, Access::ReadOnly) != OpenResult::Ok &&
      openDatabase(file, reason, Access::Immutable) != OpenResult::Ok)
    return false;
  readOnly_ = true;
  log("prefs: " + file.string() + " cannot be written (" + whyNotWritable +
      "); progress is read from it, but changes are kept for this run only");
  return true;
}

void Prefs::fallBack(std::string_view line) {
  closeDatabase();
  values_.clear();
  fellBack_ = true;
  log(line);
}

Prefs Prefs::openIn(DataFolder& folder, LogSink log) {
  // The folder has already logged why it is unusable; one line is enough. A folder that cannot
  // be written may still hold the player's store: that is read.
  if (!folder.ensureExists()) {
    std::error_code ec;
    const std::filesystem::path file = folder.path() / kFileName;
    if (!folder.path().empty() && std::filesystem::exists(file, ec)) return open(file, std::move(log));
    Prefs prefs = inMemory(std::move(log));
    prefs.fellBack_ = true;
    return prefs;
  }
  return open(folder.path() / kFileName, std::move(log));
}

Prefs::OpenResult Prefs::openDatabase(const std::filesystem::path& file, std::string& reason, Access access) {
  closeDatabase();
  values_.clear();
  const bool writable = access == Access::ReadWrite;
  int rc = access == Access::Immutable
               ? sqlite3_open_v2(fileUri(file).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
               : sqlite3_open_v2(file.c_str(), &db_,
                                 writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY, nullptr);
  auto failWith = [&](int code) {
    reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    closeDatabase();
    values_.clear();
    switch (verdictOf(code)) {
      case Verdict::Damaged:
        return OpenResult::Damaged;
      case Verdict::NotWritable:
        return OpenResult::ReadOnly;
      case Verdict::Unavailable:
        break;
    }
    return OpenResult::Unavailable;
  };
  if (rc != SQLITE_OK) return failWith(rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, writable ? kBusyTimeoutMs : kReadOnlyBusyTimeoutMs);
  // SQLite quietly opens a file it may not write (mode, mount, immutable flag) for reading only.
  if (writable && sqlite3_db_readonly(db_, "main") == 1) {
    closeDatabase();
    reason = "the file is read-only";
    return OpenResult::ReadOnly;
  }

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
    // Columns of other names: not a store of ours, as good as a file that is no database.
    if ((rc & 0xff) == SQLITE_ERROR) return failWith(SQLITE_NOTADB);
    if (rc != SQLITE_OK) return failWith(rc);
  }

  if (!writable) {
    // Read once; the connection is not kept, so that a lock of ours never holds up the copy of
    // the game that can write.
    if (tableExists)
      if (int read = readValues(); read != SQLITE_DONE) return failWith(read);
    closeDatabase();
    return OpenResult::Ok;
  }

  // WAL + FULL: each commit fsyncs the log, so a value is on disk when set*() returns, at the cost
  // of one fsync per write (preferences change a few times a minute at most). On file systems
  // without shared memory WAL is refused and SQLite keeps its rollback journal, which with FULL is
  // just as durable.
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema}) {
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failWith(rc);
  }
  if (int read = readValues(); read != SQLITE_DONE) return failWith(read);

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

int Prefs::readValues() {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr);
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
      if (!key) continue;
      std::string keyText(key, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
      PrefValue value;
      if (readValue(select, 1, value)) values_.insert_or_assign(std::move(keyText), std::move(value));
      // A row of unreadable type stays in the file but reads as "not set"; the next write of the
      // key replaces it.
    }
  }
  sqlite3_finalize(select);
  return rc;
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
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_READONLY) {
    // Another copy of the game took the lock (or the file became read-only) after we opened it:
    // waiting two seconds on every later write would freeze the game, so the rest of the run
    // keeps its changes in memory, as a store opened read-only does.
    log("prefs: cannot " + std::string(action) + " " + quoteWord(key) + " in " + file_.string() + " (" +
        sqlite3_errmsg(db_) + "); changes are kept for this run only");
    closeDatabase();
    readOnly_ = true;
    return;
  }
  if (!writeFailing_)
    log("prefs: cannot " + std::string(action) + " " + quoteWord(key) + " in " + file_.string() + " (" +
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
  const int rc = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  reportWrite(rc, key, "store");  // may close the database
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
    log("prefs: refusing to store NaN under " + quoteWord(key) + "; the old value is kept");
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
  const int rc = sqlite3_step(erase_);
  sqlite3_reset(erase_);
  sqlite3_clear_bindings(erase_);
  reportWrite(rc, key, "delete");  // may close the database
}

std::vector<PrefEntry> Prefs::entries() const {
  std::vector<PrefEntry> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) out.push_back({key, value});
  return out;
}

}  // namespace hb::platform
