#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/ref.h"

namespace engine {

struct Scheduler::Timer {
  Callback callback;
  const void* target = nullptr;
  std::string key;
  RefCounted* keepAlive = nullptr;
  Micros interval = 0;
  unsigned remaining = 0;  // firings left after the next one (forever: ignored)
  bool forever = false;
  bool everyFrame = false;    // interval 0 repeating: fires at frame ends
  bool waitingDelay = false;  // first firing (after the delay) still to come
  Micros due = 0;             // absolute next firing
  Micros last = 0;            // previous firing (or scheduling) time
  Micros pausedLeft = 0;      // due - now at pause
  std::uint64_t order = 0;    // scheduling order (clock.h)
  bool paused = false;
  bool cancelled = false;
  int calling = 0;  // inside its own call-back
  std::uint32_t generation = 0;
};

struct Scheduler::Update {
  // From the engine's small-block lists: an effect makes and drops one.
  static void* operator new(std::size_t size) { return detail::allocateBlock(size); }
  static void operator delete(void* p, std::size_t size) noexcept { detail::freeBlock(p, size); }

  Callback callback;                // when function is null
  UpdateFunction function = nullptr;
  UpdateRest* rest = nullptr;  // with a function only
  const void* target = nullptr;
  RefCounted* keepAlive = nullptr;
  int priority = 0;
  std::uint64_t seq = 0;
  std::size_t at = 0;   // its place in updates_, once there
  bool listed = false;  // in updates_ (else waiting in updatesAdded_, or at rest)
  bool paused = false;
  bool dead = false;
  bool asleep = false;  // at rest, in resting_
  bool dozing = false;  // at rest since its place in this frame end (still where it was)
  bool parked = false;  // paused, with a rest: in parked_ at parkedAt
  std::size_t parkedAt = 0;
};

Scheduler::Scheduler(Clock& clock) : clock_(clock) {}

Scheduler::~Scheduler() {
  // Rests that outlive the scheduler go on without it.
  auto let = [](Update& u) {
    if (!u.rest) return;
    u.rest->update_ = nullptr;
    u.rest->scheduler_ = nullptr;
    u.rest->resting_ = false;
  };
  for (auto& slot : updates_) let(*slot.update);
  for (auto& u : updatesAdded_) let(*u);
  for (auto& u : resting_) let(*u);
  for (auto& u : parked_) let(*u);
}

void Scheduler::forgetIfEmpty(TargetTable::Entry* it) {
  if (it->second.empty()) targets_.erase(it);
}

Scheduler::Timer* Scheduler::find(const std::string& key, const void* target) const {
  auto it = targets_.find(target);
  if (it == targets_.end()) return nullptr;
  for (std::uint32_t slot : it->second.timers) {
    Timer* t = timers_[slot].get();
    if (t && !t->cancelled && t->key == key) return t;
  }
  return nullptr;
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key, RefCounted* keepAlive) {
  if (!callback) {
    log::error("scheduler: empty call-back for key '%s'", key.c_str());
    return;
  }
  unschedule(key, target);
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(timers_.size());
    timers_.emplace_back();
  }
  auto t = std::make_unique<Timer>();
  t->callback = std::move(callback);
  t->target = target;
  t->key = key;
  t->keepAlive = keepAlive;
  t->interval = secondsToMicros(interval);
  t->forever = repeat == kRepeatForever;
  t->remaining = t->forever ? 0 : repeat;
  Micros delayUs = secondsToMicros(delay);
  t->everyFrame = t->interval == 0 && (t->forever || repeat > 0);
  t->waitingDelay = delayUs > 0;
  t->last = clock_.now();
  t->due = clock_.now() + (delayUs > 0 ? delayUs : t->interval);
  static std::uint32_t generations = 0;
  t->generation = ++generations;
  t->order = clock_.takeOrder();
  Timer* tp = t.get();
  timers_[slot] = std::move(t);
  TargetState& state = targets_[target];
  tp->paused = paused || state.paused;
  if (paused) state.paused = true;
  state.timers.push_back(slot);
  if (tp->paused) {
    tp->pausedLeft = tp->due - clock_.now();
  } else if (tp->everyFrame && !tp->waitingDelay) {
    everyFrame_.push_back(slot);
  } else {
    clock_.schedule(tp->due, tp->order, this, slot, tp->generation);
  }
}

void Scheduler::schedule(Callback callback, const void* target, float interval, bool paused, const std::string& key,
                         RefCounted* keepAlive) {
  schedule(std::move(callback), target, interval, kRepeatForever, 0.f, paused, key, keepAlive);
}

void Scheduler::scheduleOnce(Callback callback, const void* target, float delay, bool paused, const std::string& key,
                             RefCounted* keepAlive) {
  // A one-shot is a timer with no repeat whose first firing is at `delay`.
  if (!callback) return;
  unschedule(key, target);
  schedule(std::move(callback), target, delay, 0, 0.f, paused, key, keepAlive);
}

void Scheduler::cancel(std::uint32_t slot) {
  Timer* t = timers_[slot].get();
  if (!t || t->cancelled) return;
  t->cancelled = true;
  ++t->generation;  // any queued entry is now stale
  auto it = targets_.find(t->target);
  if (it != targets_.end()) {
    auto& v = it->second.timers;
    v.erase(std::remove(v.begin(), v.end(), slot), v.end());
    forgetIfEmpty(it);
  }
  everyFrame_.erase(std::remove(everyFrame_.begin(), everyFrame_.end(), slot), everyFrame_.end());
  if (t->calling == 0) {
    timers_[slot].reset();
    freeSlots_.push_back(slot);
  }
}

void Scheduler::unschedule(const std::string& key, const void* target) {
  // A key names at most one live timer of a target; cancelling it changes the list.
  while (Timer* t = find(key, target)) {
    auto it = targets_.find(target);
    const auto& slots = it->second.timers;
    for (std::uint32_t slot : slots) {
      if (timers_[slot].get() == t) {
        cancel(slot);
        break;
      }
    }
  }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const { return find(key, target) != nullptr; }

void Scheduler::scheduleUpdate(Callback update, const void* target, int priority, bool paused, RefCounted* keepAlive) {
  auto u = std::make_unique<Update>();
  u->callback = std::move(update);
  addUpdate(std::move(u), target, priority, paused, keepAlive);
}

void Scheduler::scheduleUpdate(UpdateFunction update, const void* target, int priority, bool paused,
                               RefCounted* keepAlive, UpdateRest* rest) {
  auto u = std::make_unique<Update>();
  u->function = update;
  u->rest = rest;
  addUpdate(std::move(u), target, priority, paused, keepAlive);
}

void Scheduler::addUpdate(std::unique_ptr<Update> u, const void* target, int priority, bool paused,
                          RefCounted* keepAlive) {
  unscheduleUpdate(target);
  if (UpdateRest* rest = u->rest) {
    if (rest->update_) forgetRest(*rest);  // it rested for another update until now
    rest->update_ = u.get();
    rest->scheduler_ = this;
  }
  u->target = target;
  u->keepAlive = keepAlive;
  u->priority = priority;
  u->seq = updateSeq_++;
  TargetState& state = targets_[target];
  u->paused = paused || state.paused;
  state.update = u.get();
  if (u->paused && u->rest) {  // out of the list until it runs (an effect made off the scene)
    park(std::move(u));
    return;
  }
  if (updateDepth_ > 0) {
    updatesAdded_.push_back(std::move(u));
    return;
  }
  insertInOrder(std::move(u));
}

void Scheduler::insertInOrder(std::unique_ptr<Update> u) {
  // Sorted by (priority, seq): one back from rest goes back to its place.
  auto pos = std::upper_bound(updates_.begin(), updates_.end(), u.get(), [](const Update* a, const Slot& e) {
    return a->priority < e.update->priority || (a->priority == e.update->priority && a->seq < e.update->seq);
  });
  Update* added = u.get();
  added->listed = true;
  const std::size_t at = std::size_t(pos - updates_.begin());
  updates_.insert(pos, Slot{nullptr, std::move(u)});
  for (std::size_t i = at; i < updates_.size(); ++i) updates_[i].update->at = i;
  refreshSlot(added);
}

void Scheduler::refreshSlot(const Update* u) {
  if (!u->listed) return;
  updates_[u->at].rest = u->dead || u->paused ? nullptr : u->rest;
}

void Scheduler::setPaused(Update* u, bool paused) {
  if (paused == u->paused) return;
  u->paused = paused;
  if (paused && u->rest && u->rest->resting_) {
    UpdateRest& rest = *u->rest;
    handFrames(rest);
    rest.resting_ = false;
    if (u->dozing) {
      u->dozing = false;  // stays where it is, paused
    } else {
      park(takeFromRest(*u));
    }
  }
  if (!paused && u->parked) {
    std::unique_ptr<Update> back = unpark(*u);
    if (back->rest && back->rest->until_ > clock_.now()) {
      restFromNow(std::move(back));
    } else {
      relist(std::move(back), true);
    }
    return;
  }
  refreshSlot(u);
}

void Scheduler::joinAddedUpdates() {
  // In seq order: the order they would have had if added at once.
  for (auto& u : updatesAdded_) {
    if (u->dead) continue;
    if (u->dozing) {
      putToRest(std::move(u));
    } else {
      insertInOrder(std::move(u));
    }
  }
  updatesAdded_.clear();
}

void Scheduler::markDead(Update* update) {
  if (UpdateRest* rest = update->rest) {
    // What it was passed by is its target's still; then the rest is free.
    if (rest->resting_) {
      handFrames(*rest);
      rest->resting_ = false;
    }
    rest->update_ = nullptr;
    rest->scheduler_ = nullptr;
    update->rest = nullptr;
    update->dozing = false;
    if (update->asleep) {  // in no list the frame end walks: it goes at once
      takeFromRest(*update);
      return;
    }
  }
  if (update->parked) {  // the same
    unpark(*update);
    return;
  }
  if (update->listed && (!anyDeadUpdate_ || update->at < firstDead_)) firstDead_ = update->at;
  update->dead = true;
  anyDeadUpdate_ = true;
  refreshSlot(update);
}

void Scheduler::dropDeadUpdatesNow() {
  const auto from = updates_.begin() + std::ptrdiff_t(std::min(firstDead_, updates_.size()));
  updates_.erase(std::remove_if(from, updates_.end(), [](const Slot& s) { return s.update->dead; }), updates_.end());
  for (std::size_t i = firstDead_; i < updates_.size(); ++i) updates_[i].update->at = i;
  anyDeadUpdate_ = false;
  firstDead_ = updates_.size();
}

void Scheduler::unscheduleUpdate(const void* target) {
  // Outside the frame end there are no dead entries: a target with no live
  // update has nothing to do here.
  auto it = targets_.find(target);
  if (it == targets_.end() || !it->second.update) return;
  markDead(it->second.update);
  it->second.update = nullptr;
  forgetIfEmpty(it);
  if (updateDepth_ == 0) dropDeadUpdates();
}

bool Scheduler::hasUpdate(const void* target) const {
  auto it = targets_.find(target);
  return it != targets_.end() && it->second.update;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  // The whole entry goes (timers, update, pause); cancelling finds it gone.
  Update* update = it->second.update;
  if (it->second.timers.empty()) {  // most nodes that go have no timer
    targets_.erase(it);
  } else {
    std::vector<std::uint32_t> slots;
    slots.swap(it->second.timers);
    targets_.erase(it);
    for (std::uint32_t slot : slots) cancel(slot);
  }
  if (!update) return;
  markDead(update);
  if (updateDepth_ == 0) dropDeadUpdates();
}

void Scheduler::pauseTarget(const void* target) {
  TargetState& state = targets_[target];
  state.paused = true;
  {
    for (std::uint32_t slot : state.timers) {
      Timer* t = timers_[slot].get();
      if (!t || t->paused) continue;
      t->paused = true;
      t->pausedLeft = std::max<Micros>(0, t->due - clock_.now());
      ++t->generation;
      if (t->everyFrame)
        everyFrame_.erase(std::remove(everyFrame_.begin(), everyFrame_.end(), slot), everyFrame_.end());
    }
  }
  if (state.update) setPaused(state.update, true);
}

void Scheduler::resumeTarget(const void* target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  TargetState& state = it->second;
  state.paused = false;
  {
    for (std::uint32_t slot : state.timers) {
      Timer* t = timers_[slot].get();
      if (!t || !t->paused) continue;
      t->paused = false;
      Micros shift = clock_.now() + t->pausedLeft - t->due;
      t->due += shift;
      t->last += shift;
      if (t->everyFrame && !t->waitingDelay) {
        everyFrame_.push_back(slot);
      } else {
        clock_.schedule(t->due, t->order, this, slot, t->generation);
      }
    }
  }
  if (state.update) setPaused(state.update, false);
  forgetIfEmpty(it);
}

bool Scheduler::isTargetPaused(const void* target) const {
  auto it = targets_.find(target);
  return it != targets_.end() && it->second.paused;
}

void Scheduler::unscheduleAll() {
  for (std::uint32_t slot = 0; slot < timers_.size(); ++slot) cancel(slot);
  for (auto& slot : updates_) markDead(slot.update.get());
  anyDeadUpdate_ = !updates_.empty();
  while (!resting_.empty()) markDead(resting_.back().get());
  while (!parked_.empty()) markDead(parked_.back().get());
  for (auto& u : updatesAdded_) markDead(u.get());
  late_.clear();
  if (updateDepth_ == 0) updatesAdded_.clear();  // else dropped as the frame end ends
  if (updateDepth_ == 0) {
    updates_.clear();
    anyDeadUpdate_ = false;
  }
  targets_.clear();
  everyFrame_.clear();
}

std::size_t Scheduler::timerCount() const {
  std::size_t n = 0;
  for (const auto& t : timers_) n += (t && !t->cancelled) ? 1 : 0;
  return n;
}

void Scheduler::fire(std::uint32_t slot, Micros now) {
  Timer* t = timers_[slot].get();
  float dt = static_cast<float>(microsToSeconds(now - t->last));
  t->last = now;
  bool last = !t->forever && t->remaining == 0;
  if (!last && !t->forever) --t->remaining;
  if (!last) {
    if (!t->everyFrame) {
      t->due = now + t->interval;
      clock_.schedule(t->due, t->order, this, slot, t->generation);
    } else if (t->waitingDelay) {
      everyFrame_.push_back(slot);  // delay over: from now on once per frame end
    }
  }
  t->waitingDelay = false;
  RefCounted* keep = t->keepAlive;
  if (keep) keep->retain();
  ++t->calling;
  t->callback(dt);  // may unschedule anything, this timer included
  --t->calling;
  if (t->cancelled && t->calling == 0) {
    timers_[slot].reset();
    freeSlots_.push_back(slot);
  } else if (last && !t->cancelled) {
    cancel(slot);
  }
  if (keep) keep->release();
}

void Scheduler::onDue(std::uint32_t slot, std::uint32_t generation, Micros due) {
  if (slot >= timers_.size()) return;
  Timer* t = timers_[slot].get();
  if (!t || t->cancelled || t->paused || t->generation != generation || t->due != due) return;
  fire(slot, due);
}

void Scheduler::fireAtFrameEnd(std::uint32_t slot) {
  Timer* t = timers_[slot].get();
  if (!t || t->cancelled || t->paused) return;
  {
    CallBackScope scope;
    fire(slot, clock_.now());
  }
  releaseHandedOver();
}

void Scheduler::runFrameEnd(float dt) {
  const Micros now = clock_.now();
  logFrameEnd(now);
  ++updateDepth_;
  cursorPriority_ = INT_MIN;  // nothing passed yet
  cursorSeq_ = 0;
  if (!resting_.empty() && resting_.back()->rest->until_ <= now) wakeRestsDue(now);
  // The list stays put while it runs (entries added now wait for the next
  // frame), so it is walked in place. A nested call, if any, walks it too.
  // Nor does it move: nothing is added to it or taken from it meanwhile.
  Slot* const slots = updates_.data();
  const Slot* const end = slots + updates_.size();
  for (Slot* slot = slots; slot != end; ++slot) {
    Update* u = slot->update.get();
    if (!late_.empty()) runLateBefore(u->priority, u->seq, dt, now);
    cursorPriority_ = u->priority;
    cursorSeq_ = u->seq;
    if (UpdateRest* rest = slot->rest) {
      if (rest->until_ > now) {
        doze(*u);
        continue;
      }
    }
    if (u->dead || u->paused) continue;
    runOne(*u, dt);
  }
  if (!late_.empty()) runLateBefore(INT_MAX, UINT64_MAX, dt, now);
  cursorPriority_ = INT_MAX;  // everything passed
  cursorSeq_ = UINT64_MAX;
  --updateDepth_;
  if (updateDepth_ == 0) {
    if (anyDozing_) putDozingToRest();
    dropDeadUpdates();
    if (!updatesAdded_.empty()) joinAddedUpdates();
  }
  if (everyFrame_.empty()) return;
  if (everyFrame_.size() == 1) {  // the usual case: one layout timeline playing
    fireAtFrameEnd(everyFrame_.front());
    return;
  }
  // A copy (the call-backs may change the list), in a buffer kept between
  // frames.
  std::vector<std::uint32_t> frameTimers;
  frameTimers.swap(frameTimerBuffer_);
  frameTimers.assign(everyFrame_.begin(), everyFrame_.end());
  for (std::uint32_t slot : frameTimers) fireAtFrameEnd(slot);
  frameTimers.clear();
  if (frameTimers.capacity() > frameTimerBuffer_.capacity()) frameTimers.swap(frameTimerBuffer_);
}

void Scheduler::runOne(Update& u, float dt) {
  RefCounted* keep = u.keepAlive;
  if (keep) keep->retain();
  {
    CallBackScope scope;
    if (u.function) {
      u.function(u.target, dt);
    } else {
      u.callback(dt);
    }
  }
  if (keep) keep->release();
  releaseHandedOver();
}

// --- Updates at rest ---

namespace {
// The order of late_: the next to run last.
template <class U>
bool runsAfter(const U* a, const U* b) {
  return a->priority > b->priority || (a->priority == b->priority && a->seq > b->seq);
}
}  // namespace

bool Scheduler::passedByNow(const Update& u) const {
  return u.priority < cursorPriority_ || (u.priority == cursorPriority_ && u.seq < cursorSeq_);
}

void Scheduler::logFrameEnd(Micros now) {
  if (resting_.empty()) {  // nobody is owed a frame end
    firstFrameEnd_ += frameEnds_.size();
    frameEnds_.clear();
  } else if (frameEnds_.size() >= kRestRoom) {
    makeLogRoom();
  }
  frameEnds_.push_back(now);
}

void Scheduler::makeLogRoom() {
  // Rests owed the older half of the log are handed their frames and rest
  // on; the log then starts at the oldest frame end still owed.
  const std::uint64_t older = firstFrameEnd_ + kRestRoom / 2;
  std::uint64_t oldest = frameEndCount();
  for (std::size_t i = 0; i < resting_.size(); ++i) {
    UpdateRest& rest = *resting_[i]->rest;
    if (rest.since_ < older) handFrames(rest);
    oldest = std::min(oldest, rest.since_);
  }
  frameEnds_.erase(frameEnds_.begin(), frameEnds_.begin() + std::ptrdiff_t(oldest - firstFrameEnd_));
  firstFrameEnd_ = oldest;
}

void Scheduler::wakeRestsDue(Micros now) {
  while (!resting_.empty() && resting_.back()->rest->until_ <= now) wake(*resting_.back(), true);
}

void Scheduler::runLateBefore(int priority, std::uint64_t seq, float dt, Micros now) {
  while (!late_.empty()) {
    Update& u = *late_.back();
    if (u.priority > priority || (u.priority == priority && u.seq >= seq)) return;
    late_.pop_back();
    cursorPriority_ = u.priority;
    cursorSeq_ = u.seq;
    if (u.dead || u.paused) continue;
    if (u.rest && u.rest->until_ > now) {
      doze(u);
      continue;
    }
    runOne(u, dt);
  }
}

void Scheduler::doze(Update& u) {
  // Passed by at this frame end: owed it from now on.
  UpdateRest& rest = *u.rest;
  rest.resting_ = true;
  rest.since_ = frameEndCount() - 1;
  u.dozing = true;
  anyDozing_ = true;
}

void Scheduler::putDozingToRest() {
  anyDozing_ = false;
  std::size_t kept = 0, first = updates_.size();
  for (std::size_t i = 0; i < updates_.size(); ++i) {
    Slot& slot = updates_[i];
    if (slot.update->dozing) {
      first = std::min(first, i);
      slot.update->dozing = false;
      putToRest(std::move(slot.update));
      continue;
    }
    if (kept != i) updates_[kept] = std::move(slot);
    ++kept;
  }
  updates_.resize(kept);
  for (std::size_t i = first; i < kept; ++i) updates_[i].update->at = i;
  if (anyDeadUpdate_) firstDead_ = std::min(firstDead_, first);
}

void Scheduler::putToRest(std::unique_ptr<Update> u) {
  u->listed = false;
  u->asleep = true;
  // Latest `until` first; of equal ones, the one put last wakes first.
  const Micros until = u->rest->until_;
  auto pos = std::lower_bound(resting_.begin(), resting_.end(), until,
                              [](const std::unique_ptr<Update>& e, Micros t) { return e->rest->until_ >= t; });
  resting_.insert(pos, std::move(u));
}

std::unique_ptr<Scheduler::Update> Scheduler::takeFromRest(Update& u) {
  u.asleep = false;
  for (std::size_t i = resting_.size(); i-- > 0;) {
    if (resting_[i].get() != &u) continue;
    std::unique_ptr<Update> taken = std::move(resting_[i]);
    resting_.erase(resting_.begin() + std::ptrdiff_t(i));
    return taken;
  }
  return nullptr;  // not reached: an update asleep is in resting_
}

void Scheduler::wake(Update& u, bool runNow) {
  UpdateRest& rest = *u.rest;
  handFrames(rest);
  rest.resting_ = false;
  if (u.dozing) {  // still where it was
    u.dozing = false;
    return;
  }
  relist(takeFromRest(u), runNow);
}

void Scheduler::relist(std::unique_ptr<Update> u, bool runNow) {
  if (updateDepth_ == 0) {
    insertInOrder(std::move(u));
    return;
  }
  if (runNow && !passedByNow(*u)) {
    // Its place in this frame end is still to come.
    late_.insert(std::upper_bound(late_.begin(), late_.end(), u.get(), runsAfter<Update>), u.get());
  }
  updatesAdded_.push_back(std::move(u));
}

void Scheduler::restFromNow(std::unique_ptr<Update> u) {
  UpdateRest& rest = *u->rest;
  rest.resting_ = true;
  // The first frame end to pass it by: this one if its place is still to come.
  rest.since_ = frameEndCount() - (updateDepth_ > 0 && !passedByNow(*u) ? 1 : 0);
  putToRest(std::move(u));
}

void Scheduler::park(std::unique_ptr<Update> u) {
  u->listed = false;
  u->parked = true;
  u->parkedAt = parked_.size();
  parked_.push_back(std::move(u));
}

std::unique_ptr<Scheduler::Update> Scheduler::unpark(Update& u) {
  std::unique_ptr<Update> taken = std::move(parked_[u.parkedAt]);
  if (u.parkedAt + 1 != parked_.size()) {
    parked_[u.parkedAt] = std::move(parked_.back());
    parked_[u.parkedAt]->parkedAt = u.parkedAt;
  }
  parked_.pop_back();
  u.parked = false;
  return taken;
}

void Scheduler::handFrames(UpdateRest& rest) {
  const Update& u = *rest.update_;
  std::uint64_t end = frameEndCount();
  if (updateDepth_ > 0 && !u.dozing && !passedByNow(u)) --end;  // this frame end has not reached it yet
  if (end <= rest.since_) return;
  const Micros* ends = frameEnds_.data() + (rest.since_ - firstFrameEnd_);
  const int count = int(end - rest.since_);
  rest.since_ = end;
  if (rest.framesPassed_) rest.framesPassed_(u.target, ends, count);
}

void Scheduler::restMoved(UpdateRest& rest, bool sooner) {
  Update& u = *rest.update_;
  if (u.dozing) return;  // it goes to rest by its new time as the frame end ends
  if (sooner && updateDepth_ > 0 && rest.until_ <= clock_.now() && !passedByNow(u)) {
    wake(u, true);  // this frame end, in its place
    return;
  }
  putToRest(takeFromRest(u));
}

void Scheduler::forgetRest(UpdateRest& rest) {
  Update& u = *rest.update_;
  if (rest.resting_) {  // nothing handed: its target is going
    rest.resting_ = false;
    if (u.dozing) {
      u.dozing = false;
    } else {
      u.rest = nullptr;
      relist(takeFromRest(u), true);
    }
  }
  u.rest = nullptr;
  refreshSlot(&u);
  rest.update_ = nullptr;
  rest.scheduler_ = nullptr;
}

}  // namespace engine
