#pragma once
// The settings store: typed values under text keys, kept on disk in SQLite.
//
//   auto& store = engine::SettingsStore::instance();
//   store.open("/path/save.db");              // loads what the last flush left
//   int gold = store.getInt("User_goldNumber", 100);
//   store.setInt("User_goldNumber", gold - 200);
//   store.flush();                            // durable from here on
//
// Reads take a default for keys never written. Writes change memory at once
// and reach the disk on flush(), which writes every key changed since the
// last flush in one transaction with synchronous writes: whenever the process
// dies, the file reopens holding exactly what the last completed flush held.
//
// A value read with another type than it was written converts (a boolean
// reads as integer 0 or 1, an integer as a float, a non-zero number as true).
// Without open() the store lives in memory only. A file that is not a valid
// store is kept aside as <file>.corrupt and a new one started (logged); if
// no file can be used at all the store stays in memory and flush() returns
// false. Keys and values go to SQLite as bound parameters, never as SQL text.
// Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

class SettingsStore {
 public:
  static SettingsStore& instance();

  // Closes any open file, forgets unflushed writes, and loads path (created
  // when absent). Returns false when the file cannot be used (memory only).
  bool open(const std::string& path);
  // Opens a new empty store in a fresh temporary file (the simulator's
  // default without --save). Returns its path ("" when none can be made).
  // The file stays until the process ends (so closing and reopening it
  // works as a restart) and is deleted then.
  std::string openTemporary();
  void close();  // without flushing
  bool isOpen() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

  int getInt(const std::string& key, int def = 0) const;
  bool getBool(const std::string& key, bool def = false) const;
  float getFloat(const std::string& key, float def = 0.0f) const;
  bool has(const std::string& key) const { return values_.count(key) != 0; }

  void setInt(const std::string& key, int value);
  void setBool(const std::string& key, bool value);
  void setFloat(const std::string& key, float value);  // NaN and infinity refused (logged once)

  // Writes the changed keys in one transaction. True when they are on disk
  // (or nothing was changed); false when the store has no file or the write
  // failed, in which case the changes stay pending for the next flush.
  bool flush();
  bool hasPendingWrites() const { return !dirty_.empty(); }

  ~SettingsStore();

 private:
  SettingsStore() = default;
  enum class Kind : int { Integer = 0, Boolean = 1, Float = 2 };
  struct Entry {
    Kind kind = Kind::Integer;
    int64_t i = 0;
    double f = 0.0;
  };
  bool openFile(const std::string& path);
  bool load();
  void set(const std::string& key, Entry e);
  const Entry* find(const std::string& key) const;

  sqlite3* db_ = nullptr;
  std::string path_;
  std::vector<std::string> temporaries_;
  std::map<std::string, Entry> values_;
  std::map<std::string, bool> dirty_;
};

}  // namespace engine
