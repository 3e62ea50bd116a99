/*
 * Implements actions that make a single change or call when execute() runs. The create() functions
 * hand out autoreleased objects, and clone() builds a fresh one from the stored arguments. Those
 * that change the node do nothing without a target, and only Show and Hide define a reverse here,
 * each giving the other.
 */
#include "engine/core/action_instant.h"

#include "engine/core/node.h"

namespace engine {

namespace {
template <class T>
T* pooled(T* a) {
  a->autorelease();
  return a;
}
}  // namespace

Show* Show::create() { return pooled(new Show()); }
void Show::execute() {
  if (target_) target_->setVisible(true);
}
Show* Show::clone() const { return create(); }
FiniteTimeAction* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return pooled(new Hide()); }
void Hide::execute() {
  if (target_) target_->setVisible(false);
}
Hide* Hide::clone() const { return create(); }
FiniteTimeAction* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return pooled(new ToggleVisibility()); }
void ToggleVisibility::execute() {
  // Reads the visibility at the moment it runs, so two toggles in a row cancel out.
  if (target_) target_->setVisible(!target_->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const { return create(); }

FlipX* FlipX::create(bool flipped) {
  auto* a = new FlipX();
  a->flipped_ = flipped;
  return pooled(a);
}
void FlipX::execute() {
  // Sets the stored value rather than flipping the current one, so running it twice changes
  // nothing more.
  if (target_) target_->setFlippedX(flipped_);
}
FlipX* FlipX::clone() const { return create(flipped_); }

Place* Place::create(const Vec2& position) {
  auto* a = new Place();
  a->position_ = position;
  return pooled(a);
}
void Place::execute() {
  if (target_) target_->setPosition(position_);
}
Place* Place::clone() const { return create(position_); }

CallFunc* CallFunc::create(std::function<void()> fn) {
  auto* a = new CallFunc();
  a->fn_ = std::move(fn);
  return pooled(a);
}
void CallFunc::execute() {
  // Needs no target, unlike CallFuncN; an empty function is skipped.
  if (fn_) fn_();
}
// Copies the function object, so values captured by copy are separate in the clone while captured
// pointers still refer to the same objects.
CallFunc* CallFunc::clone() const { return create(fn_); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
  auto* a = new CallFuncN();
  a->fn_ = std::move(fn);
  return pooled(a);
}
void CallFuncN::execute() {
  if (fn_ && target_) fn_(target_);
}
CallFuncN* CallFuncN::clone() const { return create(fn_); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
  auto* a = new RemoveSelf();
  a->cleanup_ = cleanup;
  return pooled(a);
}
void RemoveSelf::execute() {
  // Kept as the last act, since the removal can stop this action and clear its target.
  if (target_) target_->removeFromParentAndCleanup(cleanup_);
}
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

}  // namespace engine
