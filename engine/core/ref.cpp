#include "engine/core/ref.h"

#include <cassert>
#include <vector>

namespace engine {

namespace {
// Objects created outside call-backs (drained at frame start and end).
std::vector<RefCounted*>& framePool() {
  static std::vector<RefCounted*> objects;
  return objects;
}
// Objects created inside call-backs (drained when the call-back returns).
std::vector<RefCounted*>& callBackPool() {
  static std::vector<RefCounted*> objects;
  return objects;
}
std::vector<RefCounted*>& handedOver() {
  static std::vector<RefCounted*> objects;
  return objects;
}
int g_callBackDepth = 0;

bool releaseAll(std::vector<RefCounted*>& list) {
  if (list.empty()) return false;
  std::vector<RefCounted*> batch;
  batch.swap(list);
  for (RefCounted* o : batch) o->release();
  return true;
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
  (g_callBackDepth > 0 ? callBackPool() : framePool()).push_back(this);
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
  // Releasing may destroy objects whose destructors hand over or pool
  // more; go on until everything is settled.
  for (;;) {
    bool any = releaseAll(handedOver());
    any = releaseAll(callBackPool()) || any;
    any = releaseAll(framePool()) || any;
    if (!any) break;
  }
}

std::size_t pooledObjectCount() { return framePool().size() + callBackPool().size(); }

void releaseWhenCallBackEnds(RefCounted* object) { handedOver().push_back(object); }

void releaseHandedOver() {
  if (g_callBackDepth > 0) return;
  for (;;) {
    bool any = releaseAll(handedOver());
    any = releaseAll(callBackPool()) || any;
    if (!any) break;
  }
}

CallBackScope::CallBackScope() { ++g_callBackDepth; }
CallBackScope::~CallBackScope() { --g_callBackDepth; }

}  // namespace engine
