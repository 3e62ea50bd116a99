#include "engine/core/node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/action.h"
#include "engine/core/action_manager.h"
#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"

namespace engine {

namespace {
std::uint64_t g_arrival = 0;
constexpr float kPi = 3.14159265358979323846f;

// While a removed node and its subtree exit with a cleanup to follow, their
// pauses are left out: the cleanup stops, unschedules and removes all that
// the pause would have paused, and nothing can fire in between. The nodes
// whose pause was left out are listed; one that the cleanup did not reach
// (exit code moved it elsewhere) is paused when the removal ends, and one
// that is paused, resumed or destroyed meanwhile settles it first.
bool g_cleanupFollows = false;
std::vector<Node*> g_pausesLeftOut;
}  // namespace

Node::Node() {
  static const std::uint64_t noName = nameBit(std::string());
  nameBit_ = noName;
}

std::uint64_t Node::tagBit(int tag) {
  return std::uint64_t{1} << ((static_cast<std::uint32_t>(tag) * 0x9E3779B1u) >> 26);
}

void Node::countChildTag(Node* child, int tag, int delta) {
  if (tag == kInvalidTag) return;
  auto it = std::lower_bound(childTags_.begin(), childTags_.end(), tag,
                             [](const TagCount& e, int t) { return e.tag < t; });
  if (it == childTags_.end() || it->tag != tag) {
    if (delta > 0) {
      childTags_.insert(it, TagCount{tag, 1, child});
      childTagBits_ |= tagBit(tag);
    }
    return;
  }
  // Which one is left of two is found by the next look-up.
  it->only = nullptr;
  if (delta > 0) {
    ++it->count;
  } else if (--it->count == 0) {
    childTags_.erase(it);
    childTagBits_ = 0;
    for (const TagCount& e : childTags_) childTagBits_ |= tagBit(e.tag);
  }
}

const Node::TagCount* Node::findChildTag(int tag) const {
  if (!(childTagBits_ & tagBit(tag))) return nullptr;
  auto it = std::lower_bound(childTags_.begin(), childTags_.end(), tag,
                             [](const TagCount& e, int t) { return e.tag < t; });
  return it != childTags_.end() && it->tag == tag ? &*it : nullptr;
}

std::uint64_t Node::nameBit(const std::string& name) {
  return std::uint64_t{1} << (std::hash<std::string>{}(name) % 64);
}

void Node::setTag(int tag) {
  if (parent_ && tag != tag_) {
    parent_->countChildTag(this, tag_, -1);
    parent_->countChildTag(this, tag, +1);
  }
  tag_ = tag;
}

void Node::setName(const std::string& name) {
  name_ = name;
  nameBit_ = nameBit(name_);
  if (parent_) parent_->childNameBits_ |= nameBit_;
}

Node* Node::create() { return engine::create<Node>(); }

Node::~Node() {
  if (pauseLeftOut_) g_pausesLeftOut.erase(std::find(g_pausesLeftOut.begin(), g_pausesLeftOut.end(), this));
  Director* d = Director::getInstance();
  d->getActionManager()->forgetTarget(this);
  d->getScheduler()->unscheduleAllForTarget(this);
  if (sceneListeners_ != 0) d->getEventDispatcher()->removeEventListenersForTarget(this);
  for (Node* child : children_) {
    child->parent_ = nullptr;
    child->release();
  }
}

bool Node::init() { return true; }

// ---- children ---------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
  if (!child) {
    log::error("addChild: null child");
    return;
  }
  if (child == this || child->parent_) {
    log::error("addChild: node already has a parent (tag %d, name '%s')", child->tag_, child->name_.c_str());
    return;
  }
  for (const Node* p = parent_; p; p = p->parent_) {
    if (p == child) {
      log::error("addChild: a node cannot be added below itself");
      return;
    }
  }
  insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
  if (child && !child->parent_ && child != this) child->setTag(tag);
  addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
  if (child && !child->parent_ && child != this) child->setName(name);
  addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
  child->retain();
  child->parent_ = this;
  child->localZ_ = z;
  child->arrival_ = ++g_arrival;
  // Arriving last, the child is drawn last of all unless a sibling has a
  // higher z.
  if (!children_.empty() && child->localZ_ < children_.back()->localZ_) unsortFrom(children_.size());
  children_.push_back(child);
  countChildTag(child, child->tag_, +1);
  childNameBits_ |= child->nameBit_;
  if (running_) child->onEnter();
}

void Node::unsortFrom(std::size_t index) {
  if (!childrenDirty_) {
    childrenDirty_ = true;
    sortedPrefix_ = static_cast<std::uint32_t>(index);
  } else if (index < sortedPrefix_) {
    sortedPrefix_ = static_cast<std::uint32_t>(index);
  }
}

// Every child has its own arrival, so there is one drawing order whatever
// the way to it: the part still in order is merged with the rest, sorted.
void Node::sortChildren() const {
  if (!childrenDirty_) return;
  const auto middle = children_.begin() + std::ptrdiff_t(std::min<std::size_t>(sortedPrefix_, children_.size()));
  std::sort(middle, children_.end(), drawnBefore);
  std::inplace_merge(children_.begin(), middle, children_.end(), drawnBefore);
  childrenDirty_ = false;
}

const std::vector<Node*>& Node::getChildren() const {
  sortChildren();
  return children_;
}

// The first match in drawing order, found without sorting: look-ups come far
// more often than draws, and children are added between them all the time.
// In sorted order the first match is the answer; otherwise the match that
// sorts first (lowest z, then earliest arrival).
// `matches` is how many children match, when known (0: not known): once all
// of them are seen the walk can stop.
template <class Match>
Node* Node::firstChildInDrawingOrder(Match match, std::uint32_t matches) const {
  Node* best = nullptr;
  for (Node* c : children_) {
    if (!match(c)) continue;
    if (!childrenDirty_) return c;
    if (!best || c->localZ_ < best->localZ_ || (c->localZ_ == best->localZ_ && c->arrival_ < best->arrival_)) best = c;
    if (matches != 0 && --matches == 0) break;
  }
  return best;
}

Node* Node::getChildByTag(int tag) const {
  auto byTag = [tag](const Node* c) { return c->tag_ == tag; };
  if (tag == kInvalidTag) return firstChildInDrawingOrder(byTag, 0);  // not counted
  const TagCount* counted = findChildTag(tag);
  if (!counted) return nullptr;
  if (counted->count == 1) {
    if (!counted->only) counted->only = firstChildInDrawingOrder(byTag, 1);
    return counted->only;
  }
  return firstChildInDrawingOrder(byTag, counted->count);
}

Node* Node::getChildByName(const std::string& name) const {
  if (!(childNameBits_ & nameBit(name))) return nullptr;
  Node* found = firstChildInDrawingOrder([&name](const Node* c) { return c->name_ == name; }, 0);
  if (!found) {
    childNameBits_ = 0;
    for (const Node* c : children_) childNameBits_ |= c->nameBit_;
  }
  return found;
}

Scene* Node::getScene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::detachChild(std::size_t index, bool cleanup) {
  Node* child = children_[index];
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  if (childrenDirty_ && index < sortedPrefix_) --sortedPrefix_;
  countChildTag(child, child->tag_, -1);
  // The parent's reference is released when the running call-back ends.
  const bool outer = g_cleanupFollows;
  if (child->running_) {
    g_cleanupFollows = cleanup;
    child->onExit();
    g_cleanupFollows = outer;
  }
  if (cleanup) child->cleanup();
  child->parent_ = nullptr;
  releaseWhenCallBackEnds(child);
  if (!outer && !g_pausesLeftOut.empty()) pauseWhatCleanupMissed();
}

void Node::pauseWhatCleanupMissed() {
  // In exit order; a pause here may remove nodes, which settle their own.
  for (std::size_t i = 0; i < g_pausesLeftOut.size(); ++i) {
    Node* n = g_pausesLeftOut[i];
    if (n->pauseLeftOut_) n->pause();
  }
  g_pausesLeftOut.clear();
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child || child->parent_ != this) return;
  // From the back: what goes is mostly what came last (effects, score
  // labels), while the pieces stay put at the front.
  auto it = std::find(children_.rbegin(), children_.rend(), child);
  detachChild(static_cast<std::size_t>(children_.rend() - it) - 1, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
  if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  // Each child leaves before the next one's call-backs run, so exit code
  // that looks at its siblings sees a consistent tree.
  while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
  if (!child || child->parent_ != this) return;
  child->localZ_ = localZOrder;
  child->arrival_ = ++g_arrival;
  // It now arrived last: still in order if it is the last one and no
  // sibling has a higher z.
  const std::size_t n = children_.size();
  const std::size_t at =
      children_.back() == child ? n - 1 : std::size_t(std::find(children_.begin(), children_.end(), child) - children_.begin());
  if (at != n - 1 || (n > 1 && localZOrder < children_[n - 2]->localZ_)) unsortFrom(at);
}

void Node::setLocalZOrder(int z) {
  if (parent_) {
    parent_->reorderChild(this, z);
  } else {
    localZ_ = z;
  }
}

void Node::setUserObject(RefCounted* object) { userObject_ = Ref<RefCounted>(object); }

// ---- geometry ---------------------------------------------------------

void Node::setPosition(const Vec2& p) {
  catchUpActions();
  position_ = p;
}
void Node::setAnchorPoint(const Vec2& anchor) { anchor_ = anchor; }
Vec2 Node::getAnchorPointInPoints() const {
  catchUpActions();
  catchUpContentSize();
  return Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
void Node::setContentSize(const Size& size) {
  catchUpActions();
  catchUpContentSize();  // the work may do more than size the node (a label's lines)
  contentSize_ = size;
}
void Node::setScale(float s) {
  catchUpActions();
  scaleX_ = scaleY_ = s;
}
void Node::setScale(float sx, float sy) {
  catchUpActions();
  scaleX_ = sx;
  scaleY_ = sy;
}
void Node::setScaleX(float sx) {
  catchUpActions();
  scaleX_ = sx;
}
void Node::setScaleY(float sy) {
  catchUpActions();
  scaleY_ = sy;
}
void Node::setRotation(float clockwiseDegrees) {
  catchUpActions();
  rotation_ = clockwiseDegrees;
}

AffineTransform Node::getNodeToParentTransform() const {
  catchUpActions();
  Vec2 ap = getAnchorPointInPoints();
  Vec2 pos = ignoreAnchor_ ? position_ + ap : position_;
  AffineTransform t = AffineTransform::translation(pos.x, pos.y);
  if (rotation_ != 0.f) t = t * AffineTransform::rotation(-rotation_ * kPi / 180.f);
  if (scaleX_ != 1.f || scaleY_ != 1.f) t = t * AffineTransform::scaling(scaleX_, scaleY_);
  if (ap.x != 0.f || ap.y != 0.f) t = t * AffineTransform::translation(-ap.x, -ap.y);
  return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
  return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
  return convertToNodeSpace(world) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
  return convertToWorldSpace(local + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  return touch ? convertToNodeSpace(touch->location) : Vec2();
}

Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- colour -----------------------------------------------------------

std::uint8_t Node::getDisplayedOpacity() const {
  catchUpActions();
  if (!parent_ || !cascadeOpacity_) return opacity_;
  return static_cast<std::uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
}

Color3B Node::getDisplayedColor() const {
  catchUpActions();
  if (!parent_ || !cascadeColor_) return color_;
  Color3B p = parent_->getDisplayedColor();
  return Color3B(static_cast<std::uint8_t>(color_.r * p.r / 255), static_cast<std::uint8_t>(color_.g * p.g / 255),
                 static_cast<std::uint8_t>(color_.b * p.b / 255));
}

// ---- life cycle -------------------------------------------------------

namespace {
Node::DialogObserver& dialogObserver() {
  static Node::DialogObserver observer;
  return observer;
}
}  // namespace

void Node::setDialogObserver(DialogObserver observer) { dialogObserver() = std::move(observer); }

void Node::setDialog(bool dialog) {
  if (dialog == dialog_) return;
  dialog_ = dialog;
  if (running_ && dialogObserver()) dialogObserver()(this, dialog);
}

void Node::onEnter() {
  running_ = true;
  resume();
  if (dialog_ && dialogObserver()) dialogObserver()(this, true);
  if (children_.empty()) return;
  // Snapshot: enter code may add or remove siblings.
  std::vector<Ref<Node>> kids(children_.begin(), children_.end());
  for (auto& c : kids) {
    if (c->parent_ == this && !c->running_ && running_) c->onEnter();
  }
}

void Node::onExit() {
  // A node with touch listeners pauses them all the same: a listener keeps
  // its pause after it is removed, and may be added again.
  if (g_cleanupFollows && sceneListeners_ == 0) {
    if (!pauseLeftOut_) g_pausesLeftOut.push_back(this);
    pauseLeftOut_ = true;
  } else {
    pause();
  }
  running_ = false;
  if (dialog_ && dialogObserver()) dialogObserver()(this, false);
  if (children_.empty()) return;
  std::vector<Ref<Node>> kids(children_.begin(), children_.end());
  for (auto& c : kids) {
    if (c->parent_ == this && c->running_) c->onExit();
  }
}

void Node::cleanup() {
  pauseLeftOut_ = false;  // all it would have paused stops now
  if (!actionsAtRest()) stopAllActions();
  unscheduleAllCallbacks();
  if (sceneListeners_ != 0) getEventDispatcher()->removeEventListenersForTarget(this);
  if (children_.empty()) return;
  std::vector<Ref<Node>> kids(children_.begin(), children_.end());
  for (auto& c : kids) c->cleanup();
}

void Node::pause() {
  pauseLeftOut_ = false;
  getScheduler()->pauseTarget(this);
  getActionManager()->pauseTarget(this);
  if (sceneListeners_ != 0) getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
  if (pauseLeftOut_) pause();  // the pause comes first, as it would have
  getScheduler()->resumeTarget(this);
  if (!actionsAtRest()) getActionManager()->resumeTarget(this);
  if (sceneListeners_ != 0) getEventDispatcher()->resumeEventListenersForTarget(this);
}

// ---- update and timers ------------------------------------------------

void Node::update(float) {}

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::runUpdate(const void* node, float dt) { static_cast<Node*>(const_cast<void*>(node))->update(dt); }

void Node::scheduleUpdateWithPriority(int priority) {
  getScheduler()->scheduleUpdate(&Node::runUpdate, this, priority, !running_, this);
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::schedule(TimerCallback cb, float interval, const std::string& key) {
  getScheduler()->schedule(std::move(cb), this, interval, Scheduler::kRepeatForever, 0.f, !running_, key, this);
}

void Node::schedule(TimerCallback cb, float interval, unsigned repeat, float delay, const std::string& key) {
  getScheduler()->schedule(std::move(cb), this, interval, repeat, delay, !running_, key, this);
}

void Node::scheduleOnce(TimerCallback cb, float delay, const std::string& key) {
  getScheduler()->scheduleOnce(std::move(cb), this, delay, !running_, key, this);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }
void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }

// ---- actions ----------------------------------------------------------

void Node::catchUpOwedSteps() const { getActionManager()->catchUp(this); }

void Node::settleOwedLooks() const {
  // Cleared first: the owner writes through the setters.
  OwedLooks* owner = looksOwed_;
  looksOwed_ = nullptr;
  owner->settleLooks(const_cast<Node*>(this));
}

Action* Node::runAction(Action* action) {
  if (!action) return nullptr;
  // An action's steps may read what the looks owed to the node are.
  if (looksOwed_) settleOwedLooks();
  getActionManager()->addAction(action, this, !running_);
  return action;
}

void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }
void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const {
  return getActionManager()->getNumberOfRunningActionsInTarget(this);
}
std::size_t Node::getNumberOfRunningActionsByTag(int tag) const {
  return getActionManager()->getNumberOfRunningActionsByTag(this, tag);
}

// ---- drawing ----------------------------------------------------------

namespace {
void visitHeld(Node* effect, RenderQueue& queue, const AffineTransform& parentWorld, const DrawState& parentState) {
  effect->visit(queue, parentWorld, parentState);
}
}  // namespace

void Node::visit(RenderQueue& queue, const AffineTransform& parent, const DrawState& parentState) {
  if (!visible_) return;
  // An effect behind its picture waits for the end of the picture's run of
  // siblings, and is drawn over them with the others (render.h).
  if (effect_ && localZ_ < 0 && parent_ && parent_->parent_ &&
      queue.hold(parent_->parent_, parent_->localZ_, this, parent, parentState))
    return;
  queue.beginVisit();
  catchUpActions();
  AffineTransform world = parent * getNodeToParentTransform();
  DrawState state;
  state.opacity = cascadeOpacity_ ? static_cast<std::uint8_t>(opacity_ * parentState.opacity / 255) : opacity_;
  state.color = cascadeColor_ ? Color3B(static_cast<std::uint8_t>(color_.r * parentState.color.r / 255),
                                        static_cast<std::uint8_t>(color_.g * parentState.color.g / 255),
                                        static_cast<std::uint8_t>(color_.b * parentState.color.b / 255))
                              : color_;
  sortChildren();
  // Children removed meanwhile stay alive until the frame ends; index
  // iteration never touches freed memory, and children added now wait.
  std::size_t n = children_.size();
  std::size_t i = 0;
  for (; i < n && i < children_.size() && children_[i]->localZ_ < 0; ++i) {
    if (queue.holdsEffects()) queue.drawHeld(this, &children_[i]->localZ_, visitHeld);
    children_[i]->visit(queue, world, state);
  }
  draw(queue, world, state);
  for (; i < n && i < children_.size(); ++i) {
    if (queue.holdsEffects()) queue.drawHeld(this, &children_[i]->localZ_, visitHeld);
    children_[i]->visit(queue, world, state);
  }
  if (queue.holdsEffects()) queue.drawHeld(this, nullptr, visitHeld);
  if (queue.endVisit()) queue.drawAllHeld(visitHeld);
}

void Node::draw(RenderQueue&, const AffineTransform&, const DrawState&) {}

}  // namespace engine
