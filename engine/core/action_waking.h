// The quiet actions left off the frame end's list, each with the moment
// its quiet ends. A frame end takes every entry whose moment has come, in
// no particular order (taking one only puts its slot back on the list).
//
// Most quiets are a frame of a frame animation: a fraction of a second. So
// the entries go into buckets of about a frame each on a ring covering a
// few seconds, and a frame end looks only at the buckets it has reached;
// the rare longer quiet waits in a short list of its own. Adding an entry
// and taking it cost a few steps, whatever the number waiting.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/clock.h"

namespace engine {

class WakingList {
 public:
  struct Entry {
    Micros at;  // the moment the quiet ends
    std::uint32_t slot;
    std::uint64_t order;  // tells the run that went quiet from a later one in the slot
  };

  void add(const Entry& e) {
    Micros b = bucketOf(e.at);
    if (b < next_) b = next_;  // already due: taken at the next frame end
    if (b - next_ >= static_cast<Micros>(kBuckets)) {
      far_.push_back(e);
      if (e.at < farFirst_) farFirst_ = e.at;
      return;
    }
    ring_[static_cast<std::size_t>(b) % kBuckets].push_back(e);
    ++inRing_;
  }

  // Calls take(entry) for every entry whose moment is at or before `now`,
  // and forgets them. `now` never goes back between calls.
  template <class Take>
  void takeDue(Micros now, Take&& take) {
    const Micros last = bucketOf(now);
    if (inRing_ > 0) {
      for (Micros b = next_; b <= last && b - next_ < static_cast<Micros>(kBuckets); ++b) {
        std::vector<Entry>& bucket = ring_[static_cast<std::size_t>(b) % kBuckets];
        if (b < last) {
          // A bucket wholly past: every entry in it is due.
          for (const Entry& e : bucket) take(e);
          inRing_ -= bucket.size();
          bucket.clear();
        } else {
          inRing_ -= takeFrom(bucket, now, take);
        }
      }
    }
    if (last > next_) next_ = last;
    if (farFirst_ <= now) {
      takeFrom(far_, now, take);
      farFirst_ = kNever;
      for (const Entry& e : far_) {
        if (e.at < farFirst_) farFirst_ = e.at;
      }
    }
  }

  void clear() {
    for (auto& bucket : ring_) bucket.clear();
    far_.clear();
    inRing_ = 0;
    farFirst_ = kNever;
  }

  std::size_t size() const { return inRing_ + far_.size(); }

 private:
  // About one frame (16.4 ms) a bucket, 256 buckets: some four seconds.
  static constexpr unsigned kBucketShift = 14;
  static constexpr std::size_t kBuckets = 256;

  static Micros bucketOf(Micros at) { return at >> kBucketShift; }

  // Takes the due entries out of `list` (the others keep their places);
  // returns how many it took.
  template <class Take>
  static std::size_t takeFrom(std::vector<Entry>& list, Micros now, Take& take) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].at <= now) {
        take(list[i]);
      } else {
        list[kept++] = list[i];
      }
    }
    std::size_t taken = list.size() - kept;
    list.resize(kept);
    return taken;
  }

  // Every ring entry's bucket lies in [next_, next_ + kBuckets).
  std::array<std::vector<Entry>, kBuckets> ring_;
  std::size_t inRing_ = 0;
  Micros next_ = 0;
  std::vector<Entry> far_;
  Micros farFirst_ = kNever;  // the earliest moment in far_
};

}  // namespace engine
