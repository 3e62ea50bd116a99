#include "engine/store/settings_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "engine/res/res_log.h"

namespace engine {

namespace {

// One statement, finalised however the scope is left.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_ERROR;
};

bool exec(sqlite3* db, const char* sql) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    resLog(std::string("settings store: ") + sql + ": " + (msg ? msg : sqlite3_errstr(rc)));
    sqlite3_free(msg);
    return false;
  }
  return true;
}

bool isCorruption(int rc) {
  int primary = rc & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

SettingsStore& SettingsStore::instance() {
  static SettingsStore store;
  return store;
}

SettingsStore::~SettingsStore() {
  close();
  // Temporary stores last as long as the process: reopening one (a restart)
  // finds it, and nothing is left behind afterwards.
  for (const auto& t : temporaries_) {
    std::error_code ec;
    std::filesystem::remove(t, ec);
    std::filesystem::remove(t + "-journal", ec);
  }
}

void SettingsStore::close() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  path_.clear();
}

bool SettingsStore::openFile(const std::string& path) {
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    resLog("settings store: cannot open " + path + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  // A rollback journal with full syncs: a flush is on disk when COMMIT returns,
  // and a flush cut short is rolled back when the file is next opened. A
  // temporary store dies with the process, so nothing of it needs to outlast
  // a crash of the machine: it keeps its journal in memory and writes without
  // waiting for the disk (the driver, started thousands of times by bots,
  // would otherwise wait for four syncs as it opens a level).
  const bool temporary = std::find(temporaries_.begin(), temporaries_.end(), path) != temporaries_.end();
  if (!exec(db_, temporary ? "PRAGMA journal_mode=MEMORY" : "PRAGMA journal_mode=DELETE") ||
      !exec(db_, temporary ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=FULL") ||
      !exec(db_,
            "CREATE TABLE IF NOT EXISTS settings("
            "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL)") ||
      !load()) {
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  path_ = path;
  return true;
}

bool SettingsStore::load() {
  Statement st(db_, "SELECT key, kind, value FROM settings");
  if (!st.ok()) return false;
  std::map<std::string, Entry> loaded;
  int rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    const unsigned char* k = sqlite3_column_text(st.get(), 0);
    if (!k) continue;
    Entry e;
    int kind = sqlite3_column_int(st.get(), 1);
    if (kind < 0 || kind > 2) continue;  // written by something else: ignore
    e.kind = static_cast<Kind>(kind);
    if (e.kind == Kind::Float)
      e.f = sqlite3_column_double(st.get(), 2);
    else
      e.i = sqlite3_column_int64(st.get(), 2);
    loaded[reinterpret_cast<const char*>(k)] = e;
  }
  if (rc != SQLITE_DONE) {
    resLog(std::string("settings store: reading failed: ") + sqlite3_errmsg(db_));
    return false;
  }
  values_ = std::move(loaded);
  return true;
}

bool SettingsStore::open(const std::string& path) {
  close();
  values_.clear();
  dirty_.clear();
  if (openFile(path)) return true;
  // The file may be damaged or not a store at all: keep it for inspection and
  // start afresh rather than playing on with nothing saved.
  sqlite3* probe = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &probe, SQLITE_OPEN_READONLY, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(probe, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  sqlite3_close(probe);
  if (isCorruption(rc)) {
    std::error_code ec;
    std::filesystem::rename(path, path + ".corrupt", ec);
    std::filesystem::rename(path + "-journal", path + ".corrupt-journal", ec);
    resLog("settings store: " + path + " is not a valid store; kept as " + path + ".corrupt, starting empty");
    values_.clear();
    if (openFile(path)) return true;
  }
  resLog("settings store: " + path + " cannot be used; settings are kept in memory only");
  values_.clear();
  return false;
}

std::string SettingsStore::openTemporary() {
  const char* dir = std::getenv("TMPDIR");
  std::string tmpl = std::string(dir && *dir ? dir : "/tmp") + "/allotment-save-XXXXXX";
  int fd = mkstemp(tmpl.data());
  if (fd < 0) {
    resLog("settings store: cannot make a temporary file; settings are kept in memory only");
    close();
    values_.clear();
    dirty_.clear();
    return "";
  }
  ::close(fd);
  temporaries_.push_back(tmpl);
  if (!open(tmpl)) {
    temporaries_.pop_back();
    std::error_code ec;
    std::filesystem::remove(tmpl, ec);
    return "";
  }
  return tmpl;
}

const SettingsStore::Entry* SettingsStore::find(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int SettingsStore::getInt(const std::string& key, int def) const {
  const Entry* e = find(key);
  if (!e) return def;
  if (e->kind == Kind::Float) {
    if (!std::isfinite(e->f)) return def;
    if (e->f >= 2147483647.0) return std::numeric_limits<int>::max();
    if (e->f <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(e->f);
  }
  if (e->i > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (e->i < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(e->i);
}

bool SettingsStore::getBool(const std::string& key, bool def) const {
  const Entry* e = find(key);
  if (!e) return def;
  return e->kind == Kind::Float ? e->f != 0.0 : e->i != 0;
}

float SettingsStore::getFloat(const std::string& key, float def) const {
  const Entry* e = find(key);
  if (!e) return def;
  return e->kind == Kind::Float ? static_cast<float>(e->f) : static_cast<float>(e->i);
}

void SettingsStore::set(const std::string& key, Entry e) {
  values_[key] = e;
  dirty_[key] = true;
}

void SettingsStore::setInt(const std::string& key, int value) { set(key, Entry{Kind::Integer, value, 0.0}); }
void SettingsStore::setBool(const std::string& key, bool value) { set(key, Entry{Kind::Boolean, value ? 1 : 0, 0.0}); }
void SettingsStore::setFloat(const std::string& key, float value) {
  // SQLite keeps no NaN (it would turn into NULL and make every later flush
  // fail), and an infinite saved value is no use to anyone: the write is
  // refused and the key keeps what it held.
  if (!std::isfinite(value)) {
    resLogOnce("store-nan:" + key, "settings store: refused a non-finite value for \"" + key + "\"");
    return;
  }
  set(key, Entry{Kind::Float, 0, value});
}

bool SettingsStore::flush() {
  if (dirty_.empty()) return true;
  if (!db_) return false;
  if (!exec(db_, "BEGIN IMMEDIATE")) return false;
  bool ok = true;
  {
    Statement st(db_, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?1, ?2, ?3)");
    ok = st.ok();
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
      const Entry& e = values_[it->first];
      sqlite3_reset(st.get());
      sqlite3_bind_text(st.get(), 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int(st.get(), 2, static_cast<int>(e.kind));
      if (e.kind == Kind::Float)
        sqlite3_bind_double(st.get(), 3, e.f);
      else
        sqlite3_bind_int64(st.get(), 3, e.i);
      ok = sqlite3_step(st.get()) == SQLITE_DONE;
    }
    if (!ok) resLog(std::string("settings store: writing failed: ") + sqlite3_errmsg(db_));
  }
  if (ok && exec(db_, "COMMIT")) {
    dirty_.clear();
    return true;
  }
  // A full disk or an I/O error has SQLite end the transaction itself; only a
  // transaction still open is rolled back, so one failure logs one line.
  if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
  return false;
}

}  // namespace engine
