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
  // rest (`rest`, owned by the target, outliving the update): while the
  // clock is before `until`, the frame end passes it by in its place and
  // notes the clock time of each frame end it passed, up to `kRoom`; with
  // the room full it runs again. The target makes up for the frames noted
  // when it next runs or is looked at, and empties the notes.
  struct UpdateRest {
    static constexpr int kRoom = 32;
    Micros until = 0;
    int passed = 0;
    Micros frameEnds[kRoom] = {};
  };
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
  struct Update;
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
