// A list that keeps its first few items inside itself and moves them all to
// the heap only when it outgrows that room. A node's running actions are
// almost always a handful, and nodes are made by the thousand (every fall,
// merge and bomb): kept inline they cost no allocation of their own. (The
// parts of a sequence or a spawn never change once made, and have their
// own fixed room: action_compose.h.)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

template <class T, std::size_t N>
class ShortList {
 public:
  ShortList() = default;
  ShortList(const ShortList&) = delete;
  ShortList& operator=(const ShortList&) = delete;

  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return data()[i]; }
  const T& operator[](std::size_t i) const { return data()[i]; }

  void push_back(T item) {
    if (!spilled_) {
      if (size_ < N) {
        local_[size_++] = std::move(item);
        return;
      }
      spill();
    }
    spill_.push_back(std::move(item));
    ++size_;
  }
  // Removes the item at `at`, keeping the order of the rest.
  void erase(T* at) {
    for (T* next = at + 1; next != end(); ++at, ++next) *at = std::move(*next);
    --size_;
    if (spilled_) {
      spill_.pop_back();
    } else {
      local_[size_] = T();  // lets go of what the item held
    }
  }

 private:
  T* data() { return spilled_ ? spill_.data() : local_.data(); }
  const T* data() const { return spilled_ ? spill_.data() : local_.data(); }
  void spill() {
    spill_.reserve(2 * N);
    for (std::size_t i = 0; i < size_; ++i) {
      spill_.push_back(std::move(local_[i]));
      local_[i] = T();
    }
    spilled_ = true;
  }

  std::array<T, N> local_{};
  std::vector<T> spill_;
  std::uint32_t size_ = 0;
  bool spilled_ = false;
};

}  // namespace engine
