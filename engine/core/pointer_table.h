// A table from pointers (used as keys, never followed) to values, kept in one
// array with open addressing: a node that leaves and enters the scene adds and
// drops its entry without a heap allocation. The parts of the unordered_map
// interface the scheduler uses, with Entry* standing for the iterator.
//
// Adding an entry may move every entry, and erasing one may move others:
// no Entry* or reference to a value is kept across either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

template <class Value>
class PointerTable {
 public:
  struct Entry {
    const void* first = nullptr;
    Value second{};
    bool used = false;
  };

  Entry* end() const { return nullptr; }

  Entry* find(const void* key) {
    if (count_ == 0) return nullptr;
    for (std::size_t i = home(key);; i = next(i)) {
      Entry& e = entries_[i];
      if (!e.used) return nullptr;
      if (e.first == key) return &e;
    }
  }
  const Entry* find(const void* key) const { return const_cast<PointerTable*>(this)->find(key); }

  // The key's value, added empty if the key has none.
  Value& operator[](const void* key) {
    if (Entry* e = find(key)) return e->second;
    if ((count_ + 1) * 4 > entries_.size() * 3) grow();
    std::size_t i = home(key);
    while (entries_[i].used) i = next(i);
    Entry& e = entries_[i];
    e.first = key;
    e.second = Value{};
    e.used = true;
    ++count_;
    return e.second;
  }

  void erase(Entry* gone) {
    // Backward shift: the entries after the hole that may sit in it move up,
    // so that no look-up stops short at the hole.
    std::size_t hole = static_cast<std::size_t>(gone - entries_.data());
    for (std::size_t i = next(hole);; i = next(i)) {
      Entry& e = entries_[i];
      if (!e.used) break;
      std::size_t want = home(e.first);
      // e may fill the hole unless its home lies cyclically in (hole, i].
      bool homeBetween = hole <= i ? (hole < want && want <= i) : (hole < want || want <= i);
      if (homeBetween) continue;
      entries_[hole].first = e.first;
      entries_[hole].second = std::move(e.second);
      hole = i;
    }
    entries_[hole].first = nullptr;
    entries_[hole].second = Value{};
    entries_[hole].used = false;
    --count_;
  }

  void clear() {
    for (Entry& e : entries_) e = Entry{};
    count_ = 0;
  }

  std::size_t size() const { return count_; }

 private:
  std::size_t home(const void* key) const {
    auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (entries_.size() - 1);
  }
  std::size_t next(std::size_t i) const { return (i + 1) & (entries_.size() - 1); }

  void grow() {
    std::vector<Entry> old(entries_.empty() ? 64 : entries_.size() * 2);
    old.swap(entries_);
    count_ = 0;
    for (Entry& e : old) {
      if (!e.used) continue;
      std::size_t i = home(e.first);
      while (entries_[i].used) i = next(i);
      entries_[i].first = e.first;
      entries_[i].second = std::move(e.second);
      entries_[i].used = true;
      ++count_;
    }
  }

  std::vector<Entry> entries_;  // a power of two long, never more than three quarters used
  std::size_t count_ = 0;
};

}  // namespace engine
