// Runs every action of every node on the exact clock. Owned by the
// Director; game code uses Node::runAction and friends.
//
// Holds a reference to each running action (not to the node). An action
// reaches each of its due moments (action.h) exactly when the clock does,
// in (time, scheduling order) with timers; at the frame end every running
// action is brought up to the frame's time. Finished actions are removed
// (and released) at the moment they finish. While an action steps, its node
// and the action itself are kept alive, so a call-back may stop the action
// or remove (even release) the node safely.
//
// Paused targets (nodes that are not running) keep their actions and their
// remaining time; resume continues from there.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/ref.h"

namespace engine {

class Action;
class Node;

class ActionManager : public DueSink {
 public:
  explicit ActionManager(Clock& clock);
  ~ActionManager() override;

  // Starts `action` on `target` now. A null action or target, or an action
  // that is already running, is refused (error log).
  void addAction(Action* action, Node* target, bool paused);

  // Unknown actions / targets are ignored. Removal is immediate.
  void removeAction(Action* action);
  void removeAllActionsFromTarget(const Node* target);
  void removeActionByTag(int tag, const Node* target);  // first with the tag
  void removeAllActionsByTag(int tag, const Node* target);
  void removeAllActions();
  // For the node's destructor: drops its actions without running their
  // stop hooks (an Animate would otherwise restore a frame on a half
  // destroyed sprite).
  void forgetTarget(const Node* target);

  Action* getActionByTag(int tag, const Node* target) const;
  std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  std::size_t getNumberOfRunningActionsByTag(const Node* target, int tag) const;
  std::size_t getNumberOfRunningActions() const;

  void pauseTarget(const Node* target);
  void resumeTarget(const Node* target);
  bool isTargetPaused(const Node* target) const;

  // Frame end: brings every running action up to now(). Director only.
  void updateAll();

  void onDue(std::uint32_t slot, std::uint32_t generation, Micros due) override;

 private:
  struct Running {
    Ref<Action> action;
    Node* target = nullptr;
    Micros start = 0;  // clock time of elapsed 0 (moved on by pauses)
    Micros pausedAt = 0;
    Micros due = kNever;  // absolute next due moment queued
    std::uint32_t generation = 0;
    std::uint64_t order = 0;  // scheduling order (clock.h)
    bool paused = false;
    bool dueCanMove = false;  // a Speed: setSpeed moves its next due moment
    bool live = false;
  };
  struct TargetInfo {
    std::vector<std::uint32_t> slots;  // in runAction order
    bool paused = false;
  };

  void arm(std::uint32_t slot, bool justStepped = false);
  void finish(std::uint32_t slot, bool callStop);
  void stepTo(std::uint32_t slot, Micros now);
  void syncTarget(const Node* target, std::uint32_t except, Micros now);

  Clock& clock_;
  std::vector<Running> running_;
  std::vector<std::uint32_t> free_;
  std::unordered_map<const Node*, TargetInfo> targets_;
  std::size_t liveCount_ = 0;
};

}  // namespace engine
