#include "game/board/picture_frames.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"

using namespace engine;

namespace {

SpriteFrame resolve(const std::string& name) {
  if (hasSpriteFrame(name)) return resolveSpriteFrame(name);
  return SpriteFrame::whole(resolveTexture(name));
}

std::string printed(const char* pattern, int n) {
  char buf[128];
  std::snprintf(buf, sizeof buf, pattern, n);
  return buf;
}

// Keys name a pattern by a view of the copy its entry keeps, so that a look-up
// with the caller's pattern makes no string.
struct NumberedKey {
  std::string_view pattern;
  int n;
  bool operator==(const NumberedKey& o) const { return n == o.n && pattern == o.pattern; }
};
struct ListKey {
  std::string_view pattern;
  int first, last;
  std::uint32_t delayBits;
  bool operator==(const ListKey& o) const {
    return first == o.first && last == o.last && delayBits == o.delayBits && pattern == o.pattern;
  }
};
std::size_t mixed(std::size_t h, std::uint64_t v) {
  return h ^ (std::hash<std::uint64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}
struct NumberedHash {
  std::size_t operator()(const NumberedKey& k) const {
    return mixed(std::hash<std::string_view>()(k.pattern), std::uint32_t(k.n));
  }
};
struct ListHash {
  std::size_t operator()(const ListKey& k) const {
    std::size_t h = mixed(std::hash<std::string_view>()(k.pattern), std::uint32_t(k.first));
    return mixed(mixed(h, std::uint32_t(k.last)), k.delayBits);
  }
};

struct Numbered {
  std::string pattern;
  SpriteFrame frame;
};
struct List {
  std::string pattern;
  Ref<Animation> animation;
};

// The numbered pictures and frame lists a turn shows most (a vegetable's grade,
// a meteor, an effect's frames) come by the same few patterns, each a string
// literal at its call: a small table by the pattern's address and the numbers
// finds them without hashing the pattern's text. The text is still compared, so a pattern
// at an address that held another finds its own entry.
struct Recent {
  const char* pattern = nullptr;
  int n = 0;
  const Numbered* entry = nullptr;
};
struct RecentList {
  const char* pattern = nullptr;
  int first = 0, last = 0;
  std::uint32_t delayBits = 0;
  const List* entry = nullptr;
};
constexpr std::size_t kRecentSlots = 64;

std::size_t recentSlot(const char* pattern, int n) {
  const auto address = reinterpret_cast<std::uintptr_t>(pattern);
  return ((address >> 3) ^ (address >> 9) ^ (std::uint32_t(n) * 0x9e3779b1u >> 26)) % kRecentSlots;
}

struct Kept {
  std::uint64_t generation = ~std::uint64_t{0};
  std::unordered_map<std::string, SpriteFrame> byName;
  std::unordered_map<NumberedKey, std::unique_ptr<Numbered>, NumberedHash> byNumber;
  std::unordered_map<ListKey, std::unique_ptr<List>, ListHash> lists;
  Recent recent[kRecentSlots];
  RecentList recentLists[kRecentSlots];
};

// What was found, as of the picture caches' present state. The generation is
// read before anything is resolved, so a picture loaded by a look-up itself
// makes the next look-up start afresh rather than keep a stale frame.
Kept& kept() {
  static Kept* k = new Kept();  // never destroyed: kept frames may outlive the caches at exit
  const std::uint64_t now = pictureGeneration();
  if (k->generation != now) {
    k->byName.clear();
    k->byNumber.clear();
    k->lists.clear();
    for (Recent& r : k->recent) r = Recent();
    for (RecentList& r : k->recentLists) r = RecentList();
    k->generation = now;
  }
  return *k;
}

std::uint32_t bitsOf(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

}  // namespace

const SpriteFrame& pictureFrame(const std::string& name) {
  Kept& k = kept();
  auto it = k.byName.find(name);
  if (it == k.byName.end()) it = k.byName.emplace(name, resolve(name)).first;
  return it->second;
}

const SpriteFrame& numberedPictureFrame(const char* pattern, int n) {
  Kept& k = kept();
  Recent& recent = k.recent[recentSlot(pattern, n)];
  if (recent.pattern == pattern && recent.n == n && std::strcmp(recent.entry->pattern.c_str(), pattern) == 0)
    return recent.entry->frame;
  auto it = k.byNumber.find(NumberedKey{pattern, n});
  if (it == k.byNumber.end()) {
    auto entry = std::make_unique<Numbered>();
    entry->pattern = pattern;
    entry->frame = resolve(printed(pattern, n));
    NumberedKey key{entry->pattern, n};
    it = k.byNumber.emplace(key, std::move(entry)).first;
  }
  recent = Recent{pattern, n, it->second.get()};
  return it->second->frame;
}

Animation* frameList(const char* pattern, int first, int last, float delay) {
  Kept& k = kept();
  const std::uint32_t delayBits = bitsOf(delay);
  RecentList& recent = k.recentLists[recentSlot(pattern, first ^ (last << 8))];
  if (recent.pattern == pattern && recent.first == first && recent.last == last && recent.delayBits == delayBits &&
      std::strcmp(recent.entry->pattern.c_str(), pattern) == 0)
    return recent.entry->animation.get();
  auto it = k.lists.find(ListKey{pattern, first, last, delayBits});
  if (it == k.lists.end()) {
    std::vector<SpriteFrame> frames;
    for (int i = first; i <= last; ++i) frames.push_back(resolve(printed(pattern, i)));
    auto entry = std::make_unique<List>();
    entry->pattern = pattern;
    entry->animation = Animation::createWithSpriteFrames(frames, delay, 1);
    ListKey key{entry->pattern, first, last, delayBits};
    it = k.lists.emplace(key, std::move(entry)).first;
  }
  recent = RecentList{pattern, first, last, delayBits, it->second.get()};
  return it->second->animation.get();
}
