#include "engine/core/ref.h"

#include <cassert>
#include <cstdlib>

namespace engine {

namespace detail {
int g_callBackDepth = 0;
bool g_releaseWaiting = false;
}  // namespace detail
using detail::g_callBackDepth;

namespace {
// A list of objects waiting to be let go. Plain data, so that it is ready
// before any constructor runs (objects may be created during static set-up)
// and is never torn down (they may be released during static destruction);
// its room is kept from one batch to the next.
struct Waiting {
  RefCounted** items = nullptr;
  std::size_t size = 0;
  std::size_t room = 0;
  bool empty() const { return size == 0; }
  void push(RefCounted* object) {
    if (size == room) grow();
    items[size++] = object;
  }
  void grow() {
    room = room ? room * 2 : 64;
    auto** bigger = static_cast<RefCounted**>(std::realloc(items, room * sizeof(RefCounted*)));
    if (!bigger) std::abort();
    items = bigger;
  }
};
Waiting g_framePool;     // created outside call-backs (drained at frame start and end)
Waiting g_callBackPool;  // created inside call-backs (drained when the call-back returns)
Waiting g_handedOver;    // removed nodes (releaseWhenCallBackEnds)

bool releaseAll(Waiting& list) {
  if (list.empty()) return false;
  // Releasing may queue more on the same list: take the batch off it first.
  Waiting batch = list;
  list = Waiting{};
  for (std::size_t i = 0; i < batch.size; ++i) batch.items[i]->release();
  // Keep the room for the next batch unless the releases queued more.
  if (list.items == nullptr) {
    list = batch;
    list.size = 0;
  } else {
    std::free(batch.items);
  }
  return true;
}
}  // namespace

// ---- allocation ---------------------------------------------------------

#if defined(__SANITIZE_ADDRESS__)
#define ALLOTMENT_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ALLOTMENT_PLAIN_HEAP 1
#endif
#endif

#ifndef ALLOTMENT_PLAIN_HEAP
namespace {
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargestPooled = 1024;
constexpr std::size_t kClasses = kLargestPooled / kGrain;
constexpr std::size_t kBlockBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

// One set of lists per thread, so that no lock is needed; a block freed on
// another thread simply joins that thread's list. The memory is kept for
// reuse for the life of the program.
struct SizePools {
  FreeBlock* free[kClasses] = {};
  char* carve = nullptr;  // unused rest of the last big block
  std::size_t carveLeft = 0;
};
thread_local SizePools t_pools;

std::size_t sizeClass(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }
}  // namespace

void* RefCounted::operator new(std::size_t size) {
  if (size == 0 || size > kLargestPooled) return ::operator new(size);
  SizePools& pools = t_pools;
  std::size_t c = sizeClass(size);
  if (FreeBlock* b = pools.free[c]) {
    pools.free[c] = b->next;
    return b;
  }
  std::size_t bytes = (c + 1) * kGrain;
  if (pools.carveLeft < bytes) {
    pools.carve = static_cast<char*>(::operator new(kBlockBytes));
    pools.carveLeft = kBlockBytes;
  }
  void* p = pools.carve;
  pools.carve += bytes;
  pools.carveLeft -= bytes;
  return p;
}

void RefCounted::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size == 0 || size > kLargestPooled) {
    ::operator delete(p);
    return;
  }
  SizePools& pools = t_pools;
  std::size_t c = sizeClass(size);
  auto* b = static_cast<FreeBlock*>(p);
  b->next = pools.free[c];
  pools.free[c] = b;
}
#else
void* RefCounted::operator new(std::size_t size) { return ::operator new(size); }
void RefCounted::operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
#endif

RefCounted::~RefCounted() {
  if (life_) life_->object = nullptr;
}

RefCounted* RefCounted::autorelease() {
  if (g_callBackDepth > 0) {
    g_callBackPool.push(this);
    detail::g_releaseWaiting = true;
  } else {
    g_framePool.push(this);
  }
  return this;
}

const std::shared_ptr<RefCounted::LifeToken>& RefCounted::lifeToken() const {
  if (!life_) {
    life_ = std::make_shared<LifeToken>();
    life_->object = const_cast<RefCounted*>(this);
  }
  return life_;
}

void drainPool() {
  if (!detail::g_releaseWaiting && g_framePool.empty()) return;
  // Releasing may destroy objects whose destructors hand over or pool
  // more; go on until everything is settled.
  for (;;) {
    bool any = releaseAll(g_handedOver);
    any = releaseAll(g_callBackPool) || any;
    any = releaseAll(g_framePool) || any;
    if (!any) break;
  }
  detail::g_releaseWaiting = false;
}

std::size_t pooledObjectCount() { return g_framePool.size + g_callBackPool.size; }

void releaseWhenCallBackEnds(RefCounted* object) {
  g_handedOver.push(object);
  detail::g_releaseWaiting = true;
}

void detail::releaseWaiting() {
  if (g_callBackDepth > 0) return;
  for (;;) {
    bool any = releaseAll(g_handedOver);
    any = releaseAll(g_callBackPool) || any;
    if (!any) break;
  }
  g_releaseWaiting = false;
}

}  // namespace engine
