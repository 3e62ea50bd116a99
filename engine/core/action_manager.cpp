#include "engine/core/action_manager.h"

#include <algorithm>

#include "engine/core/action.h"
#include "engine/core/action_compose.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace engine {

ActionManager::ActionManager(Clock& clock) : clock_(clock) {}

ActionManager::~ActionManager() = default;

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) {
    log::error("runAction: null action or node");
    return;
  }
  if (action->scheduled_) {
    log::error("runAction: the action is already running (use clone() for a second node)");
    return;
  }
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(running_.size());
    running_.emplace_back();
  }
  TargetInfo& info = targets_[target];
  info.slots.push_back(slot);
  Running& r = running_[slot];
  r.action = Ref<Action>(action);
  r.target = target;
  r.start = clock_.now();
  r.pausedAt = r.start;
  r.paused = paused || info.paused;
  r.live = true;
  r.due = kNever;
  ++r.generation;
  r.order = clock_.takeOrder();
  r.dueCanMove = dynamic_cast<Speed*>(action) != nullptr;
  action->scheduled_ = true;
  ++liveCount_;
  action->startWithTarget(target);
  if (!r.paused) arm(slot);
}

void ActionManager::arm(std::uint32_t slot, bool justStepped) {
  Running& r = running_[slot];
  ++r.generation;
  Micros d = r.action->nextDue();
  r.due = d == kNever ? kNever : r.start + d;
  // An action just stepped to now that still reports now as due would be
  // stepped again and again at the same moment; give it the next
  // microsecond instead (a guard: correct actions never ask for it).
  if (justStepped && r.due != kNever && r.due <= clock_.now()) {
    log::warn("action reported no progress at its due moment; stepping on");
    r.due = clock_.now() + 1;
  }
  if (r.due != kNever) clock_.schedule(r.due, r.order, this, slot, r.generation);
}

void ActionManager::finish(std::uint32_t slot, bool callStop) {
  Running& r = running_[slot];
  if (!r.live) return;
  r.live = false;
  ++r.generation;
  Ref<Action> action = std::move(r.action);
  const Node* target = r.target;
  r.target = nullptr;
  auto it = targets_.find(target);
  if (it != targets_.end()) {
    auto& v = it->second.slots;
    v.erase(std::remove(v.begin(), v.end(), slot), v.end());
    if (v.empty() && !it->second.paused) targets_.erase(it);
  }
  free_.push_back(slot);
  --liveCount_;
  action->scheduled_ = false;
  if (callStop) action->stop();
}

void ActionManager::syncTarget(const Node* target, std::uint32_t except, Micros now) {
  auto it = targets_.find(target);
  if (it == targets_.end() || it->second.slots.size() < 2) return;
  auto behind = [&](std::uint32_t s) {
    const Running& r = running_[s];
    return s != except && r.live && !r.paused && r.due != kNever && now < r.due;
  };
  // Most often no other action is behind: then nothing is stepped and the
  // slot list need not be copied (a step may change it, hence the copy).
  const std::vector<std::uint32_t>& current = it->second.slots;
  auto first = std::find_if(current.begin(), current.end(), behind);
  if (first == current.end()) return;
  std::vector<std::uint32_t> slots(first, current.end());
  for (std::uint32_t s : slots) {
    if (!behind(s)) continue;
    Running& r = running_[s];
    r.action->step(now - r.start);
  }
}

void ActionManager::stepTo(std::uint32_t slot, Micros now) {
  Ref<Action> action = running_[slot].action;
  Ref<Node> target(running_[slot].target);
  std::uint32_t generation = running_[slot].generation;
  // The node's other actions first, so a call-back here sees the node as
  // it is at this moment.
  syncTarget(target.get(), slot, now);
  if (!running_[slot].live || running_[slot].generation != generation) return;
  action->step(now - running_[slot].start);
  // The step may have stopped the action, removed the node, or reused the slot.
  Running& r = running_[slot];
  if (!r.live || r.action != action) return;
  if (action->isDone()) {
    finish(slot, true);
  } else {
    arm(slot, true);
  }
}

void ActionManager::onDue(std::uint32_t slot, std::uint32_t generation, Micros due) {
  if (slot >= running_.size()) return;
  const Running& r = running_[slot];
  if (!r.live || r.paused || r.generation != generation || r.due != due) return;
  stepTo(slot, due);
}

void ActionManager::updateAll() {
  Micros now = clock_.now();
  std::size_t n = running_.size();
  for (std::uint32_t slot = 0; slot < n; ++slot) {
    if (!running_[slot].live || running_[slot].paused) continue;
    Micros due = running_[slot].due;
    if (due != kNever && now >= due) continue;  // waits for its due moment
    Ref<Action> action = running_[slot].action;
    Ref<Node> target(running_[slot].target);
    action->step(now - running_[slot].start);
    Running& r = running_[slot];
    if (!r.live || r.action != action) continue;
    if (action->isDone()) {
      finish(slot, true);
      continue;
    }
    // Between due moments only a speed change can move the next one.
    if (!r.dueCanMove) continue;
    Micros d = action->nextDue();
    Micros abs = d == kNever ? kNever : r.start + d;
    if (abs != r.due) arm(slot, true);
  }
}

void ActionManager::removeAction(Action* action) {
  if (!action || !action->scheduled_) return;
  for (std::uint32_t slot = 0; slot < running_.size(); ++slot) {
    if (running_[slot].live && running_[slot].action.get() == action) {
      finish(slot, true);
      return;
    }
  }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  std::vector<std::uint32_t> slots = it->second.slots;
  for (std::uint32_t s : slots) finish(s, true);
  targets_.erase(target);
}

void ActionManager::forgetTarget(const Node* target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  std::vector<std::uint32_t> slots = it->second.slots;
  for (std::uint32_t s : slots) {
    if (running_[s].live) running_[s].action->target_ = nullptr;
    finish(s, false);
  }
  targets_.erase(target);
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  for (std::uint32_t s : it->second.slots) {
    if (running_[s].action->getTag() == tag) {
      finish(s, true);
      return;
    }
  }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  std::vector<std::uint32_t> slots = it->second.slots;
  for (std::uint32_t s : slots) {
    if (running_[s].live && running_[s].action->getTag() == tag) finish(s, true);
  }
}

void ActionManager::removeAllActions() {
  for (std::uint32_t slot = 0; slot < running_.size(); ++slot) finish(slot, true);
  targets_.clear();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  auto it = targets_.find(target);
  if (it == targets_.end()) return nullptr;
  for (std::uint32_t s : it->second.slots) {
    if (running_[s].action->getTag() == tag) return running_[s].action.get();
  }
  return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  auto it = targets_.find(target);
  return it == targets_.end() ? 0 : it->second.slots.size();
}

std::size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const {
  auto it = targets_.find(target);
  if (it == targets_.end()) return 0;
  std::size_t n = 0;
  for (std::uint32_t s : it->second.slots) n += running_[s].action->getTag() == tag ? 1 : 0;
  return n;
}

std::size_t ActionManager::getNumberOfRunningActions() const { return liveCount_; }

void ActionManager::pauseTarget(const Node* target) {
  TargetInfo& info = targets_[target];
  info.paused = true;
  Micros now = clock_.now();
  for (std::uint32_t s : info.slots) {
    Running& r = running_[s];
    if (r.paused) continue;
    r.paused = true;
    r.pausedAt = now;
    ++r.generation;
  }
}

void ActionManager::resumeTarget(const Node* target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  it->second.paused = false;
  Micros now = clock_.now();
  std::vector<std::uint32_t> slots = it->second.slots;
  if (slots.empty()) {
    targets_.erase(it);
    return;
  }
  for (std::uint32_t s : slots) {
    Running& r = running_[s];
    if (!r.live || !r.paused) continue;
    r.paused = false;
    r.start += now - r.pausedAt;
    arm(s);
  }
}

bool ActionManager::isTargetPaused(const Node* target) const {
  auto it = targets_.find(target);
  return it != targets_.end() && it->second.paused;
}

}  // namespace engine
