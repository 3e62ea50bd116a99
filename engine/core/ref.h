// Reference counting for everything the scene graph shares: nodes, actions,
// listeners, animations.
//
// Ownership rule (the one rule to remember):
//   * `X::create(...)` returns a raw pointer to a new object whose one
//     reference belongs to the *pool*. An object created inside a call-back
//     (a timer, an action call-back, a touch or key handler, a posted task,
//     a per-frame update) is let go when that call-back returns. One created
//     outside call-backs (set-up code, the driver between frames) is let go
//     at the start or the end of the next frame. drainPool() lets go at once.
//   * Whoever wants to keep the object takes a reference before then:
//     addChild() (the parent holds its children), runAction() (the action
//     manager holds running actions), adding a listener, retain(), or a
//     `Ref<T>` handle. An object that nobody took is deleted when the pool
//     drains, so a node created and never added does not leak. Because the
//     pool drains at moments fixed in virtual time, when an object dies does
//     not depend on how time is cut into frames.
//   * Raw pointers (board tables, `this` in call-backs) are fine while
//     something holds the object. A call-back that runs later and must not
//     touch a dead object holds a `WeakRef<T>` and checks it.
//
//   Sprite* s = Sprite::create();       // pool holds it
//   layer->addChild(s);                 // layer holds it; the pool lets go later
//   engine::Ref<Sprite> keep(s);        // an owning handle as well
//   engine::WeakRef<Sprite> weak(s);    // later: if (Sprite* p = weak.get()) ...
//
// Main thread only: counts are not atomic (other threads post work through
// Director::postToMainThread).
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

#if defined(__SANITIZE_ADDRESS__)
#define ALLOTMENT_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ALLOTMENT_PLAIN_HEAP 1
#endif
#endif

class RefCounted;

namespace detail {
// Per-size free lists (ref.cpp). The fast paths are inline: the size of
// what is made is known where it is made, so picking the list costs nothing.
constexpr std::size_t kPoolGrain = 16;
constexpr std::size_t kLargestPooled = 1024;
constexpr std::size_t poolSizeClass(std::size_t size) { return (size + kPoolGrain - 1) / kPoolGrain - 1; }
struct FreeBlock {
  FreeBlock* next;
};
// One set of lists per thread, so that no lock is needed; a block freed on
// another thread simply joins that thread's list. Plain data, zero at the
// start of every thread.
struct SizePools {
  FreeBlock* free[kLargestPooled / kPoolGrain];
  char* carve;  // unused rest of the last big block
  std::size_t carveLeft;
};
extern __thread SizePools t_sizePools;
// Cuts a new block of size class `sizeClass` (its free list is empty).
void* carveBlock(std::size_t sizeClass);

// A block of `size` bytes from the lists (the plain heap under
// AddressSanitizer, or when it is large); give it back with freeBlock and
// the same size.
inline void* allocateBlock(std::size_t size) {
#ifndef ALLOTMENT_PLAIN_HEAP
  if (size != 0 && size <= kLargestPooled) {
    std::size_t c = poolSizeClass(size);
    SizePools& pools = t_sizePools;
    if (FreeBlock* b = pools.free[c]) {
      pools.free[c] = b->next;
      return b;
    }
    return carveBlock(c);
  }
#endif
  return ::operator new(size);
}
inline void freeBlock(void* p, [[maybe_unused]] std::size_t size) noexcept {
  if (!p) return;
#ifndef ALLOTMENT_PLAIN_HEAP
  if (size != 0 && size <= kLargestPooled) {
    SizePools& pools = t_sizePools;
    std::size_t c = poolSizeClass(size);
    auto* b = static_cast<FreeBlock*>(p);
    b->next = pools.free[c];
    pools.free[c] = b;
    return;
  }
#endif
  ::operator delete(p);
}

// A list of objects waiting to be let go. Plain data, so that it is ready
// before any constructor runs (objects may be created during static set-up)
// and is never torn down (they may be released during static destruction);
// its room is kept from one batch to the next.
struct Waiting {
  RefCounted** items;
  std::size_t size;
  std::size_t room;
  bool empty() const { return size == 0; }
  void push(RefCounted* object) {
    if (size == room) grow();
    items[size++] = object;
  }
  void grow();
};
extern Waiting g_framePool;     // created outside call-backs (drained at frame start and end)
extern Waiting g_callBackPool;  // created inside call-backs (drained when the call-back returns)
extern int g_callBackDepth;
// Something was handed over or created inside a call-back since the last
// release: most call-backs leave nothing, and the check stays inline.
extern bool g_releaseWaiting;
}  // namespace detail

class RefCounted {
 public:
  RefCounted() = default;
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;
  virtual ~RefCounted() {
    if (life_) outlive();
  }

  // Scene objects are made and dropped by the hundred in every turn (each
  // tween, sequence and effect node): they come from per-size free lists
  // rather than the general heap. Under AddressSanitizer they use the plain
  // heap, so that use after free is still caught.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  void retain() { ++refs_; }
  // Deletes the object when the last reference goes.
  void release() {
    assert(refs_ > 0 && "release of an object with no references");
    if (--refs_ == 0) delete this;
  }
  // Hands one reference to the pool (create() does this for you).
  // Returns this for chaining.
  RefCounted* autorelease() {
    if (detail::g_callBackDepth > 0) {
      detail::g_callBackPool.push(this);
      detail::g_releaseWaiting = true;
    } else {
      detail::g_framePool.push(this);
    }
    return this;
  }
  int getReferenceCount() const { return refs_; }

  // Token that outlives the object; WeakRef uses it. Created on first use;
  // `object` turns null when the object is destroyed. It lives while the
  // object or any WeakRef holds it (`holders`).
  struct LifeToken {
    RefCounted* object = nullptr;
    int holders = 0;
  };
  LifeToken* lifeToken() const;
  // A WeakRef lets go of its token.
  static void dropLifeToken(LifeToken* token) {
    if (--token->holders == 0) delete token;
  }

 private:
  void outlive();
  int refs_ = 1;
  mutable LifeToken* life_ = nullptr;
};

inline void* RefCounted::operator new(std::size_t size) { return detail::allocateBlock(size); }
inline void RefCounted::operator delete(void* p, std::size_t size) noexcept { detail::freeBlock(p, size); }

namespace detail {
void drainPoolNow();
}  // namespace detail
// Lets go of every object the pool holds now (and of handed-over removed
// nodes). Objects nobody retained are deleted. The Director calls it at the
// start and the end of each frame.
inline void drainPool() {
  if (detail::g_releaseWaiting || !detail::g_framePool.empty()) detail::drainPoolNow();
}

// Removal hand-over: `object`'s reference is released when the call-back
// running now returns (a timer, an action call-back, a touch or key
// handler), or, outside any call-back, at the start of the next frame or
// timer / action call-back. So a node removed inside its own call-back stays valid until
// the call-back ends, and it dies at a moment fixed in virtual time, the
// same however time is cut into frames.
void releaseWhenCallBackEnds(RefCounted* object);
namespace detail {
void releaseWaiting();
}  // namespace detail
// Releases what was handed over and what call-backs created, unless a
// call-back is still running. The clock, the event dispatcher, the
// scheduler and the Director call it after every call-back.
inline void releaseHandedOver() {
  if (detail::g_releaseWaiting) detail::releaseWaiting();
}
// Marks a call-back running for as long as the scope lives.
class CallBackScope {
 public:
  CallBackScope() { ++detail::g_callBackDepth; }
  ~CallBackScope() { --detail::g_callBackDepth; }
  CallBackScope(const CallBackScope&) = delete;
  CallBackScope& operator=(const CallBackScope&) = delete;
};
// Objects currently waiting in the pool (diagnostics and tests).
std::size_t pooledObjectCount();

// Creates a T with new, runs its init() (if T has one returning bool),
// and hands it to the pool. Returns nullptr (and deletes it) if init fails.
//   auto* game = engine::create<KernelGame>();
template <class T, class... Args>
T* create(Args&&... args) {
  T* p = new T(std::forward<Args>(args)...);
  if constexpr (std::is_same_v<decltype(p->init()), bool>) {
    if (!p->init()) {
      p->release();
      return nullptr;
    }
  }
  p->autorelease();
  return p;
}

// Owning handle: retains on construction, releases on destruction.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p) : p_(p) {
    if (p_) p_->retain();
  }  // NOLINT: implicit by design
  Ref(const Ref& o) : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  template <class U>
  Ref(const Ref<U>& o) : Ref(o.get()) {}
  ~Ref() {
    if (p_) p_->release();
  }
  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  bool operator==(const Ref& o) const { return p_ == o.p_; }
  bool operator!=(const Ref& o) const { return p_ != o.p_; }
  void reset() { *this = Ref(); }

 private:
  T* p_ = nullptr;
};

// Non-owning handle that knows when its object is gone.
//   engine::WeakRef<Node> w(node);
//   scheduleSomething([w] { if (Node* n = w.get()) n->setVisible(true); });
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* p) {
    if (p) hold(p->lifeToken());
  }  // NOLINT: implicit by design
  WeakRef(const WeakRef& o) { hold(o.token_); }
  WeakRef(WeakRef&& o) noexcept : token_(o.token_) { o.token_ = nullptr; }
  ~WeakRef() {
    if (token_) RefCounted::dropLifeToken(token_);
  }
  WeakRef& operator=(WeakRef o) noexcept {
    std::swap(token_, o.token_);
    return *this;
  }
  // nullptr once the object has been destroyed.
  T* get() const { return token_ && token_->object ? static_cast<T*>(token_->object) : nullptr; }
  bool expired() const { return get() == nullptr; }
  explicit operator bool() const { return get() != nullptr; }

 private:
  void hold(RefCounted::LifeToken* token) {
    token_ = token;
    if (token_) ++token_->holders;
  }
  RefCounted::LifeToken* token_ = nullptr;
};

}  // namespace engine
