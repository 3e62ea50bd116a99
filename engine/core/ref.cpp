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

}  // namespace engine
