#include "engine/core/ref.h"

#include <cassert>
#include <vector>

namespace engine {

namespace {
std::vector<RefCounted*>& pool() {
  static std::vector<RefCounted*> objects;
  return objects;
}
}  // namespace

RefCounted::~RefCounted() {
  if (life_) life_->object = nullptr;
}

void RefCounted::release() {
  assert(refs_ > 0 && "release of an object with no references");
  if (--refs_ == 0) delete this;
}

RefCounted* RefCounted::autorelease() {
  pool().push_back(this);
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
  // Releasing may destroy objects whose destructors create (and pool) new
  // ones; those wait for the next drain.
  std::vector<RefCounted*> batch;
  batch.swap(pool());
  for (RefCounted* o : batch) o->release();
}

std::size_t pooledObjectCount() { return pool().size(); }

namespace {
std::vector<RefCounted*>& handedOver() {
  static std::vector<RefCounted*> objects;
  return objects;
}
int g_callBackDepth = 0;
}  // namespace

void releaseWhenCallBackEnds(RefCounted* object) { handedOver().push_back(object); }

void releaseHandedOver() {
  if (g_callBackDepth > 0) return;
  // Releasing can destroy objects whose destructors hand over or pool more.
  while (!handedOver().empty() || !pool().empty()) {
    std::vector<RefCounted*> batch;
    batch.swap(handedOver());
    for (RefCounted* o : batch) o->release();
    drainPool();
  }
}

CallBackScope::CallBackScope() { ++g_callBackDepth; }
CallBackScope::~CallBackScope() { --g_callBackDepth; }

}  // namespace engine
