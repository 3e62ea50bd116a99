// Node: the element of the scene graph. Everything on screen is a node or
// derives from one (Scene, Layer, LayerColor, Sprite, labels, widgets).
//
// Ownership: a node is reference counted (ref.h). A parent holds its
// children (one reference each); create() hands the new node to the pool,
// so a node that is never added is deleted soon after (when the creating
// call-back returns, or at the frame's start or end). Game tables may keep
// raw pointers to nodes that are in the tree.
//
// Tree: children are drawn in local z-order (lower first, negative z before
// the parent itself); equal z keep the order in which they were added (or
// last reordered). Children added while their parent is being drawn are
// drawn from the next frame on.
//
// Life cycle: a node is "running" while it is in the running scene
// (onEnter called, onExit not yet). Timers, actions and touch listeners of a
// node run only while it is running; they pause on exit and resume on enter.
// Removing a node with cleanup (the default) also stops its actions,
// unschedules its timers and removes its listeners, for the whole subtree,
// at once: nothing of it fires afterwards, even if someone still holds it.
// Destroying a node does the same, so no call-back ever runs on a dead node.
//
// Geometry: position is the anchor point's place in the parent. The anchor
// is a fraction of the content size ((0.5, 0.5) is the centre). Rotation is
// clockwise degrees. Scale x and y separately. Transform order: scale and
// rotate about the anchor, then move to position.
//
// Colour and opacity cascade: the displayed value is the node's own times
// its parent's displayed value (per channel / 255), unless cascading is
// switched off on the child.
//
//   auto* n = engine::Node::create();
//   n->setPosition(100, 200);
//   n->setTag(7);
//   parent->addChild(n, 3);
//   n->runAction(engine::MoveBy::create(0.24f, {78, 0}));
//   parent->getChildByTag(7);   // n
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/action_short_list.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/core/render.h"

namespace engine {

class Action;
class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;
struct Touch;

// Looks (position, scale, rotation, opacity) that another part of the engine
// has worked out for a node but not written yet: a layout timeline nobody
// sees leaves its values owed, and the node has them written the moment
// anything looks at or writes those properties (Node::oweLooks).
class OwedLooks {
 public:
  virtual void settleLooks(Node* node) = 0;

 protected:
  ~OwedLooks() = default;
};

class Node : public RefCounted {
 public:
  static constexpr int kInvalidTag = -1;

  static Node* create();
  ~Node() override;

  // Called once by create(); subclasses set themselves up here. Returning
  // false makes create() return nullptr.
  virtual bool init();

  // ---- children -------------------------------------------------------
  // A child already having a parent, a null child or the node itself is
  // refused with an error log (no change). Adding to a running node makes the
  // child enter (onEnter) at once.
  void addChild(Node* child);
  void addChild(Node* child, int localZOrder);
  void addChild(Node* child, int localZOrder, int tag);
  void addChild(Node* child, int localZOrder, const std::string& name);

  // First child with the tag / name in drawing order, or nullptr.
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  template <class T>
  T* getChildByTag(int tag) const {
    return dynamic_cast<T*>(getChildByTag(tag));
  }
  template <class T>
  T* getChildByName(const std::string& name) const {
    return dynamic_cast<T*>(getChildByName(name));
  }

  // Children in drawing order (sorted by z, ties by arrival).
  const std::vector<Node*>& getChildren() const;
  std::size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  // The scene this node is in, or nullptr.
  Scene* getScene() const;

  // Removal: the child leaves the tree at once and exits (onExit) if
  // running; with cleanup its actions, timers and listeners (and its
  // subtree's) stop for good, at once. The parent's reference is released
  // when the running call-back returns (ref.h: releaseWhenCallBackEnds), so
  // the call-back that removed it - its own action, timer or touch handler -
  // can still use it; then it is deleted unless held elsewhere. Removing
  // something that is not a child does nothing.
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);  // first match only
  void removeChildByName(const std::string& name, bool cleanup = true);
  void removeAllChildren();
  void removeAllChildrenWithCleanup(bool cleanup);
  void removeFromParent();
  void removeFromParentAndCleanup(bool cleanup);

  // Moves the child to the end of its new z group.
  void reorderChild(Node* child, int localZOrder);
  void setLocalZOrder(int z);
  int getLocalZOrder() const { return localZ_; }

  // ---- identity -------------------------------------------------------
  void setTag(int tag);
  int getTag() const { return tag_; }
  void setName(const std::string& name);
  const std::string& getName() const { return name_; }
  // Free slots for game data; the user object is retained.
  void setUserData(void* data) { userData_ = data; }
  void* getUserData() const { return userData_; }
  void setUserObject(RefCounted* object);
  RefCounted* getUserObject() const { return userObject_.get(); }

  // ---- dialogs --------------------------------------------------------
  // A dialog or banner: a node a screen puts above a scene to take the
  // player's input (a level-end dialog, the shop, the target banner). The
  // dialog observer hears it open each time it enters the running scene
  // and close each time it leaves, so the headless driver traces them
  // without the screen doing more than marking itself once, usually in its
  // init(). Marking a running node counts as it opening (unmarking, closing).
  void setDialog(bool dialog);
  bool isDialog() const { return dialog_; }
  // One observer for the whole program; null removes it.
  using DialogObserver = std::function<void(Node* dialog, bool open)>;
  static void setDialogObserver(DialogObserver observer);

  // ---- geometry -------------------------------------------------------
  void setPosition(const Vec2& p);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const {
    catchUpActions();
    return position_;
  }
  void setPositionX(float x) { setPosition(Vec2(x, getPositionY())); }
  void setPositionY(float y) { setPosition(Vec2(getPositionX(), y)); }
  float getPositionX() const { return getPosition().x; }
  float getPositionY() const { return getPosition().y; }

  void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return anchor_; }
  Vec2 getAnchorPointInPoints() const;
  // When set (layers and scenes), position is the bottom-left corner while
  // scale and rotation still turn about the anchor.
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const {
    catchUpActions();  // a frame animation changes a sprite's size
    catchUpContentSize();
    return contentSize_;
  }

  void setScale(float s);
  void setScale(float sx, float sy);
  void setScaleX(float sx);
  void setScaleY(float sy);
  float getScaleX() const {
    catchUpActions();
    return scaleX_;
  }
  float getScaleY() const {
    catchUpActions();
    return scaleY_;
  }
  // scale x (the value setScale(s) set).
  float getScale() const { return getScaleX(); }

  void setRotation(float clockwiseDegrees);
  float getRotation() const {
    catchUpActions();
    return rotation_;
  }

  // Mirror the node's own picture left-right (a Sprite's texture); children
  // and the transform are not affected.
  virtual void setFlippedX(bool flipped) { flippedX_ = flipped; }
  bool isFlippedX() const { return flippedX_; }

  void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }

  // Content rectangle in the parent's coordinates (axis-aligned bounds).
  Rect getBoundingBox() const;

  AffineTransform getNodeToParentTransform() const;
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const;
  Vec2 convertToNodeSpace(const Vec2& world) const;
  Vec2 convertToWorldSpace(const Vec2& local) const;
  // Relative to the anchor point instead of the bottom-left corner.
  Vec2 convertToNodeSpaceAR(const Vec2& world) const;
  Vec2 convertToWorldSpaceAR(const Vec2& local) const;
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;

  // ---- colour ---------------------------------------------------------
  virtual void setOpacity(std::uint8_t opacity) {
    catchUpActions();
    opacity_ = opacity;
  }
  std::uint8_t getOpacity() const {
    catchUpActions();
    return opacity_;
  }
  std::uint8_t getDisplayedOpacity() const;
  virtual void setColor(const Color3B& color) {
    catchUpActions();
    color_ = color;
  }
  const Color3B& getColor() const {
    catchUpActions();
    return color_;
  }
  Color3B getDisplayedColor() const;
  void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
  bool isCascadeColorEnabled() const { return cascadeColor_; }

  // ---- life cycle -----------------------------------------------------
  // Subclasses overriding these must call the base version.
  virtual void onEnter();
  virtual void onExit();
  bool isRunning() const { return running_; }
  // Stops actions, timers and listeners of this node and its subtree.
  virtual void cleanup();

  // Pause / resume actions, timers and listeners of this node only (game
  // pause); enter/exit resume and pause as well.
  void pause();
  void resume();

  // ---- per-frame update and timers ------------------------------------
  // update(dt) runs once per frame at the frame end while running.
  virtual void update(float dt);
  void scheduleUpdate();
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();

  // See scheduler.h for the semantics; the node is the target and is kept
  // alive during each call.
  using TimerCallback = std::function<void(float)>;
  void schedule(TimerCallback cb, float interval, const std::string& key);
  void schedule(TimerCallback cb, float interval, unsigned repeat, float delay, const std::string& key);
  void scheduleOnce(TimerCallback cb, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();

  // ---- actions --------------------------------------------------------
  // Starts the action on this node now (paused until the node is running).
  // The node holds the action while it runs. Returns the action. A null
  // action is ignored (returns nullptr). An action can run on one node at a
  // time: running a running action again logs an error and is ignored.
  Action* runAction(Action* action);
  void stopAction(Action* action);
  void stopAllActions();
  void stopActionByTag(int tag);  // first one with the tag
  void stopAllActionsByTag(int tag);
  Action* getActionByTag(int tag) const;
  std::size_t getNumberOfRunningActions() const;
  std::size_t getNumberOfRunningActionsByTag(int tag) const;
  bool hasRunningActions() const { return !actionRecord_.slots.empty(); }

  // ---- looks written later ---------------------------------------------
  // `owner` owes this node its looks until the first look at (or write of)
  // its position, scale, rotation or opacity, which first has the owner
  // write them (settleLooks, once). Null: nothing owed. An owner that goes
  // away settles or withdraws what it owes first.
  void oweLooks(OwedLooks* owner) { looksOwed_ = owner; }
  OwedLooks* looksOwedBy() const { return looksOwed_; }

  // ---- drawing --------------------------------------------------------
  // Draws this node and its children in order into the queue. `parent` is
  // the parent's node-to-world transform.
  virtual void visit(RenderQueue& queue, const AffineTransform& parent, const DrawState& parentState);
  // Draws the node itself (nothing for a plain node). `world` is the
  // node-to-world transform; content spans (0,0)-(contentSize).
  virtual void draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state);
  // An effect (particles): behind its parent (a negative z) it is drawn
  // after the run of its parent's siblings of the same z, with their
  // effects, in one pass (render.h).
  void setEffect(bool effect) { effect_ = effect; }
  bool isEffect() const { return effect_; }

  // Services (the Director's), asked for at every action, timer and removal.
  Scheduler* getScheduler() const;
  ActionManager* getActionManager() const;
  EventDispatcher* getEventDispatcher() const;

  // Arrival order among siblings (for stable z ties); set by addChild.
  std::uint64_t getOrderOfArrival() const { return arrival_; }

  // Prefer create(): it runs init() and hands the node to the pool (ref.h).
  Node();

 protected:
  // What the scheduler calls for a node's per-frame update: the node's update(dt).
  static void runUpdate(const void* node, float dt);
  // Every read or write of what actions may be leaving for later - position,
  // scale, rotation, opacity, colour, content size, a sprite's frame - starts
  // here: it makes the frame-end steps the node's actions skipped.
  void catchUpActions() const {
    if (actionRecord_.owed) catchUpOwedSteps();
    if (looksOwed_) settleOwedLooks();  // then the looks owed to it
  }
  // A node that works out its own content size (a bitmap-font label whose
  // text changed) may leave it for later: every read of the size, the
  // anchor in points, the bounding box or the transform has
  // workOutContentSize() called first, once.
  void oweContentSize() { contentSizeOwed_ = true; }
  virtual void workOutContentSize() {}
  void catchUpContentSize() const {
    if (contentSizeOwed_) {
      contentSizeOwed_ = false;  // first: the work sets the size through setContentSize
      const_cast<Node*>(this)->workOutContentSize();
    }
  }

 private:
  void insertChild(Node* child, int z);
  void detachChild(std::size_t index, bool cleanup);
  // Pauses the nodes whose pause on exit was left out for a cleanup that
  // did not reach them.
  static void pauseWhatCleanupMissed();
  void sortChildren() const;
  // True when a drawn before b (lower z, then earlier arrival).
  static bool drawnBefore(const Node* a, const Node* b) {
    return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->arrival_ < b->arrival_;
  }
  // The children from `index` on are no longer known to be in drawing order.
  void unsortFrom(std::size_t index);
  template <class Match>
  Node* firstChildInDrawingOrder(Match match, std::uint32_t matches) const;
  static std::uint64_t nameBit(const std::string& name);
  // Children's tags other than kInvalidTag, counted.
  void countChildTag(Node* child, int tag, int delta);
  static std::uint64_t tagBit(int tag);

  Node* parent_ = nullptr;
  // In drawing order unless dirty; then the first sortedPrefix_ of them
  // still are (a child added last in drawing order, the usual case, keeps
  // the list in order, so the list is only sorted when it has to be).
  mutable std::vector<Node*> children_;
  mutable bool childrenDirty_ = false;
  mutable std::uint32_t sortedPrefix_ = 0;
  int localZ_ = 0;
  std::uint64_t arrival_ = 0;
  int tag_ = kInvalidTag;
  std::string name_;
  std::uint64_t nameBit_;  // nameBit(name_)
  // How many children have each tag (kInvalidTag left out), sorted by tag,
  // so that asking for a tag no child has - the usual question, asked every
  // frame of a game layer with hundreds of pieces - needs no walk. Few
  // children carry tags, so the list is short.
  // With one such child, `only` is that child once known (null: not yet
  // looked for), so a look-up of a tag one child carries needs no walk.
  struct TagCount {
    int tag;
    std::uint32_t count;
    mutable Node* only;
  };
  std::vector<TagCount> childTags_;
  const TagCount* findChildTag(int tag) const;  // null: no child has it
  std::uint64_t childTagBits_ = 0;  // one bit per tag in childTags_, checked first
  // One bit per name a child has (or had: bits are dropped only when a
  // look-up finds nothing and recounts them), for the same reason.
  mutable std::uint64_t childNameBits_ = 0;
  // Listeners the event dispatcher holds for this node: with none, leaving,
  // entering and cleaning up need not look through them.
  friend class EventDispatcher;
  std::uint32_t sceneListeners_ = 0;
  void* userData_ = nullptr;
  Ref<RefCounted> userObject_;

  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1.f, scaleY_ = 1.f;
  float rotation_ = 0.f;
  bool ignoreAnchor_ = false;
  bool flippedX_ = false;
  bool visible_ = true;

  std::uint8_t opacity_ = 255;
  Color3B color_;
  bool cascadeOpacity_ = true;
  bool cascadeColor_ = true;

  bool running_ = false;
  mutable bool contentSizeOwed_ = false;  // oweContentSize
  // It exited without its pause, a cleanup being due (node.cpp).
  bool pauseLeftOut_ = false;
  bool hasUpdate_ = false;
  bool dialog_ = false;
  bool effect_ = false;

  // The action manager's record of this node, kept here so that stepping an
  // action needs no look-up: the manager's slots of its running actions in
  // runAction order, and the manager's pause round in which it was paused
  // (0: not paused). Only the ActionManager touches it.
  friend class ActionManager;
  // `others` counts its running actions that are not plain tweens (their
  // frame-end steps are never skipped, nor then the tweens'); `owed` is set
  // while one of its tweens owes a skipped frame-end step (action_manager.h).
  struct ActionRecord {
    ShortList<std::uint32_t, 4> slots;  // a node seldom runs more than four at once
    std::uint64_t pausedRound = 0;
    std::uint32_t others = 0;
    bool owed = false;
  };
  mutable ActionRecord actionRecord_;
  // No action runs, none owes a step or a stop and the node is not paused:
  // stopping or resuming its actions has nothing to do.
  bool actionsAtRest() const {
    return actionRecord_.slots.empty() && !actionRecord_.owed && actionRecord_.pausedRound == 0;
  }
  void catchUpOwedSteps() const;
  mutable OwedLooks* looksOwed_ = nullptr;
  void settleOwedLooks() const;
};

}  // namespace engine

#include "engine/core/director.h"

namespace engine {

inline Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
inline ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }
inline EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

}  // namespace engine
