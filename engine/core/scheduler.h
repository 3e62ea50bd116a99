// Timers on the exact virtual clock, and the per-frame updates.
//
// A timer belongs to a target (any pointer used as a key, usually a Node)
// and has a string key unique for that target. Three kinds:
//   * repeating: first call at `delay` if delay > 0, else at `interval`;
//     then every `interval`. It runs 1 + `repeat` times, or for ever with
//     kRepeatForever. Each call receives the seconds since the previous call
//     (or since it was scheduled).
//   * one-shot (scheduleOnce): once, `delay` after it was scheduled. A delay
//     of 0 fires at the current time, after what is already due then.
//   * per-frame update (scheduleUpdate): once per frame at the frame's end,
//     after every timer and action due in the frame, with the frame's length
//     in seconds. Ordered by priority (lower first), then by scheduling order.
// A repeating timer with interval 0 also runs once per frame, at the frame
// end (after the per-frame updates) - it cannot fire "every instant".
//
// Timers fire in due order on the clock (see clock.h). Scheduling a key that
// the target already has replaces the old timer (counted from now).
// Unscheduling is immediate, also from inside the timer's own call-back or
// another's: a cancelled timer never fires again. A paused target's timers
// keep their remaining time and go on from it when resumed (nodes pause on
// exit and resume on enter). Destroyed nodes unschedule everything in their
// destructor, so no call-back runs for a destroyed node.
//
// Game code normally goes through Node::schedule / scheduleOnce /
// scheduleUpdate. An object that lives outside any scene (a singleton
// node) schedules directly here with paused = false:
//   Director::getInstance()->getScheduler()->schedule(
//       [this](float) { tick(); }, this, 1.0f, Scheduler::kRepeatForever, 0.f, false, "tick");
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/pointer_table.h"

namespace engine {

class RefCounted;

class Scheduler : public DueSink {
 public:
  using Callback = std::function<void(float dt)>;
  static constexpr unsigned kRepeatForever = UINT_MAX;

  explicit Scheduler(Clock& clock);
  ~Scheduler() override;

  // `keepAlive` (optional) is retained for the duration of each call so the
  // call-back can remove its own node safely.
  void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay, bool paused,
                const std::string& key, RefCounted* keepAlive = nullptr);
  // Repeating for ever, no delay.
  void schedule(Callback callback, const void* target, float interval, bool paused, const std::string& key,
                RefCounted* keepAlive = nullptr);
  void scheduleOnce(Callback callback, const void* target, float delay, bool paused, const std::string& key,
                    RefCounted* keepAlive = nullptr);
  // Unknown keys or targets are ignored.
  void unschedule(const std::string& key, const void* target);
  bool isScheduled(const std::string& key, const void* target) const;

  // Per-frame update; a second call for the same target replaces the first.
  void scheduleUpdate(Callback update, const void* target, int priority, bool paused, RefCounted* keepAlive = nullptr);
  // The same with a plain function called with the target (a node's
  // update()): a dozen of them run every frame.
  using UpdateFunction = void (*)(const void* target, float dt);
  // A per-frame update that knows it has nothing to do for a while may
  // rest (`rest`, owned by the target): while the clock is before its
  // `until`, the frame end passes it by in its place without visiting it.
  // The scheduler keeps one log of frame-end times for all that rest, and
  // hands a rest the frame ends it was passed by (in order, through
  // `FramesPassed`, with its update's target) when it stops resting (its
  // time came, `until` was lowered, its update was paused or unscheduled),
  // when the target asks (catchUp), and when the log's room fills. So the
  // target makes up for those frames exactly as if it had run at each.
  // Frame ends come in order, each no earlier than the one before. A rest
  // with no `FramesPassed` has nothing to make up for them.
  struct Update;  // the scheduler's own
  class UpdateRest {
   public:
    using FramesPassed = void (*)(const void* target, const Micros* frameEnds, int count);
    explicit UpdateRest(FramesPassed framesPassed) : framesPassed_(framesPassed) {}
    UpdateRest(const UpdateRest&) = delete;
    UpdateRest& operator=(const UpdateRest&) = delete;
    // Its update goes on without a rest.
    ~UpdateRest() {
      if (update_) scheduler_->forgetRest(*this);
    }
    Micros until() const { return until_; }
    void setUntil(Micros until) {
      const bool sooner = until < until_;
      until_ = until;
      if (resting_) scheduler_->restMoved(*this, sooner);
    }
    // Whether it is at rest now (frame ends may be owed to it).
    bool resting() const { return resting_; }
    // The frame ends passed by so far, handed over now; it goes on resting.
    void catchUp() {
      if (resting_) scheduler_->handFrames(*this);
    }

   private:
    friend class Scheduler;
    FramesPassed framesPassed_;
    Micros until_ = 0;
    Scheduler* scheduler_ = nullptr;
    Update* update_ = nullptr;  // while scheduled with it
    std::uint64_t since_ = 0;   // the first frame end passed by and not handed over (in the log's count)
    bool resting_ = false;
  };
  // Frame ends the log keeps at most for a rest: one passed by this many
  // frames is handed them then, and goes on resting.
  static constexpr std::size_t kRestRoom = 4096;
  void scheduleUpdate(UpdateFunction update, const void* target, int priority, bool paused,
                      RefCounted* keepAlive = nullptr, UpdateRest* rest = nullptr);
  void unscheduleUpdate(const void* target);
  bool hasUpdate(const void* target) const;

  // Timers and update of one target.
  void unscheduleAllForTarget(const void* target);
  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;

  // Everything, for every target (Director::reset).
  void unscheduleAll();

  // Number of live timers (not updates), for tests and diagnostics.
  std::size_t timerCount() const;

  // Frame end: per-frame updates, then interval-0 timers. Director only.
  void runFrameEnd(float dt);

  // DueSink
  void onDue(std::uint32_t slot, std::uint32_t generation, Micros due) override;

 private:
  struct Timer;
  Timer* find(const std::string& key, const void* target) const;
  void cancel(std::uint32_t slot);
  void arm(std::uint32_t slot, Micros due);
  void fire(std::uint32_t slot, Micros now);
  void fireAtFrameEnd(std::uint32_t slot);  // an interval-0 timer, unless it went meanwhile

  Clock& clock_;
  std::vector<std::unique_ptr<Timer>> timers_;  // by slot; null = free
  std::vector<std::uint32_t> freeSlots_;
  // What a target has here, in one entry: a node that enters, leaves and
  // dies costs one look-up each time, and a target with nothing here none.
  struct TargetState {
    std::vector<std::uint32_t> timers;  // live timer slots
    Update* update = nullptr;           // its per-frame update (one at most), until unscheduled
    bool paused = false;
    bool empty() const { return timers.empty() && !update && !paused; }
  };
  using TargetTable = PointerTable<TargetState>;
  // Drops the target's entry once it holds nothing.
  void forgetIfEmpty(TargetTable::Entry* entry);
  // Replaces the target's update, if any, with `update`.
  void addUpdate(std::unique_ptr<Update> update, const void* target, int priority, bool paused, RefCounted* keepAlive);
  void insertInOrder(std::unique_ptr<Update> update);
  void markDead(Update* update);
  void setPaused(Update* update, bool paused);
  void dropDeadUpdates() {
    if (anyDeadUpdate_) dropDeadUpdatesNow();
  }
  void dropDeadUpdatesNow();
  void joinAddedUpdates();
  TargetTable targets_;
  // Resting updates: out of the frame end's list, kept in order of their
  // `until`, the next to wake last.
  std::vector<std::unique_ptr<Update>> resting_;
  // The clock time of each frame end since the oldest frame end owed to a
  // rest: frameEnds_[i] is frame end number firstFrameEnd_ + i.
  std::vector<Micros> frameEnds_;
  std::uint64_t firstFrameEnd_ = 0;
  std::uint64_t frameEndCount() const { return firstFrameEnd_ + frameEnds_.size(); }
  // While the frame end runs: the update it is at (lower ones have run or
  // been passed by), as (priority, seq).
  int cursorPriority_ = 0;
  std::uint64_t cursorSeq_ = 0;
  bool passedByNow(const Update& update) const;
  // Woken during this frame end after its place (or before the list's
  // walk): they run in their places in this walk. Owned by updatesAdded_;
  // the next to run last.
  std::vector<Update*> late_;
  bool anyDozing_ = false;  // an update in updates_ started resting in this frame end
  void logFrameEnd(Micros now);
  void makeLogRoom();
  void wakeRestsDue(Micros now);
  void runLateBefore(int priority, std::uint64_t seq, float dt, Micros now);
  void runOne(Update& update, float dt);
  void doze(Update& update);
  void putDozingToRest();
  void putToRest(std::unique_ptr<Update> update);
  std::unique_ptr<Update> takeFromRest(Update& update);
  // Stops `update` resting: hands its rest the frames passed by, and puts
  // the update back among those that run (this walk if `runNow` and its
  // place is still to come).
  void wake(Update& update, bool runNow);
  // Back among those that run: in this walk too if `runNow` and its place
  // is still to come.
  void relist(std::unique_ptr<Update> update, bool runNow);
  // At rest from the next frame end to pass it by.
  void restFromNow(std::unique_ptr<Update> update);
  // Paused updates with a rest wait apart, in no order (none of them runs).
  std::vector<std::unique_ptr<Update>> parked_;
  void park(std::unique_ptr<Update> update);
  std::unique_ptr<Update> unpark(Update& update);
  void handFrames(UpdateRest& rest);
  void restMoved(UpdateRest& rest, bool sooner);
  void forgetRest(UpdateRest& rest);
  // An update in the frame end's list, with what the frame end looks at
  // first: most frames pass most updates by (resting emitters), so the
  // pass needs only the rest's own fields. `rest` is set only while the
  // update is live, not paused and may rest.
  struct Slot {
    UpdateRest* rest = nullptr;
    std::unique_ptr<Update> update;
  };
  std::size_t firstDead_ = 0;  // no dead update in updates_ lies before it
  void refreshSlot(const Update* update);
  // Sorted by (priority, seq). While the frame end runs it neither grows nor
  // shrinks: entries made then wait in updatesAdded_ (they run from the next
  // frame on) and unscheduled ones are only marked dead.
  std::vector<Slot> updates_;
  std::vector<std::unique_ptr<Update>> updatesAdded_;  // in seq order
  bool anyDeadUpdate_ = false;
  std::uint64_t updateSeq_ = 0;
  int updateDepth_ = 0;
  std::vector<std::uint32_t> everyFrame_;  // interval-0 timer slots
  std::vector<std::uint32_t> frameTimerBuffer_;  // runFrameEnd's copy of everyFrame_, kept between frames
};

}  // namespace engine
