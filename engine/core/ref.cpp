#include "engine/core/ref.h"

#include <cassert>
#include <cstdlib>

namespace engine {

namespace detail {
int g_callBackDepth = 0;
bool g_releaseWaiting = false;
Waiting g_framePool;
Waiting g_callBackPool;

void Waiting::grow() {
  room = room ? room * 2 : 64;
  auto** bigger = static_cast<RefCounted**>(std::realloc(items, room * sizeof(RefCounted*)));
  if (!bigger) std::abort();
  items = bigger;
}
}  // namespace detail
using detail::g_callBackDepth;
using detail::g_callBackPool;
using detail::g_framePool;
using detail::Waiting;

namespace {
Waiting g_handedOver;  // removed nodes (releaseWhenCallBackEnds)

// Lets go of a list that is not empty.
void releaseBatch(Waiting& list) {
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
}

bool releaseAll(Waiting& list) {
  if (list.empty()) return false;
  releaseBatch(list);
  return true;
}
}  // namespace

// ---- allocation ---------------------------------------------------------

#ifndef ALLOTMENT_PLAIN_HEAP
namespace detail {
__thread SizePools t_sizePools;

// The memory is kept for reuse for the life of the program.
void* carveBlock(std::size_t sizeClass) {
  constexpr std::size_t kBlockBytes = 64 * 1024;
  SizePools& pools = t_sizePools;
  std::size_t bytes = (sizeClass + 1) * kPoolGrain;
  if (pools.carveLeft < bytes) {
    pools.carve = static_cast<char*>(::operator new(kBlockBytes));
    pools.carveLeft = kBlockBytes;
  }
  void* p = pools.carve;
  pools.carve += bytes;
  pools.carveLeft -= bytes;
  return p;
}
}  // namespace detail
#endif

void RefCounted::outlive() {
  life_->object = nullptr;
  dropLifeToken(life_);
}

RefCounted::LifeToken* RefCounted::lifeToken() const {
  if (!life_) {
    life_ = new LifeToken{const_cast<RefCounted*>(this), 1};  // the object's own hold
  }
  return life_;
}

void detail::drainPoolNow() {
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
