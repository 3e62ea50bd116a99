#include "engine/core/animation.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/sprite.h"

namespace engine {

Animation* Animation::create() {
  auto* a = new Animation();
  a->autorelease();
  return a;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame>& frames, float delay, unsigned loops) {
  Animation* a = create();
  a->frames_ = frames;
  a->setDelayPerUnit(delay);
  a->setLoops(loops);
  return a;
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
  addSpriteFrame(SpriteFrame::whole(resolveTexture(file)));
}

float Animation::getDuration() const {
  return delay_ * static_cast<float>(frames_.size()) * static_cast<float>(loops_);
}

Animate* Animate::create(Animation* animation) {
  Micros d = 0;
  if (animation && !animation->getFrames().empty()) {
    // Per-frame delay in exact microseconds, so loop boundaries are exact.
    d = secondsToMicros(animation->getDelayPerUnit()) * static_cast<Micros>(animation->getFrames().size()) *
        static_cast<Micros>(animation->getLoops());
  }
  auto* a = new Animate(d, animation);
  a->autorelease();
  return a;
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = -1;
  shownStep_ = -1;
  haveOriginal_ = false;
  // Mostly a plain sprite, round after round of a repeat: its exact type
  // is checked first, which costs less than a cast through the hierarchy.
  sprite_ = target && typeid(*target) == typeid(Sprite) ? static_cast<Sprite*>(target) : dynamic_cast<Sprite*>(target);
  if (sprite_) {
    original_ = sprite_->getSpriteFrame();
    haveOriginal_ = true;
  }
}

void Animate::stop() {
  if (target_ && sprite_ && haveOriginal_ && animation_ && animation_->getRestoreOriginalFrame()) {
    sprite_->setSpriteFrame(original_);
  }
  sprite_ = nullptr;
  ActionInterval::stop();
}

void Animate::update(float t) {
  Sprite* s = target_ ? sprite_ : nullptr;
  if (!s || !animation_ || animation_->getFrames().empty()) return;
  const auto& frames = animation_->getFrames();
  const int n = static_cast<int>(frames.size());
  const int total = n * static_cast<int>(animation_->getLoops());
  t = std::clamp(t, 0.f, 1.f);
  // Frame i of a loop shows from i * delay on; the very end shows the last.
  // The value is never negative (t is clamped), so the cast is its floor.
  int k = std::min(total - 1, static_cast<int>(t * static_cast<float>(total) + 1e-4f));
  shownStep_ = k;
  int index = k % n;
  if (index != current_) {
    current_ = index;
    s->setSpriteFrame(frames[static_cast<std::size_t>(index)]);
  }
}

Micros Animate::quietUntil() const {
  if (shownStep_ < 0 || !animation_ || animation_->getFrames().empty()) return 0;
  const int total = static_cast<int>(animation_->getFrames().size()) * static_cast<int>(animation_->getLoops());
  if (shownStep_ + 1 >= total) return duration_;  // the last frame stays to the end, a due moment
  // update() moves on to step k + 1 from progress (k + 1 - 1e-4) / total;
  // a hundredth of a frame earlier stays clear of float rounding.
  double next = (static_cast<double>(shownStep_) + 1.0 - 1e-4 - 0.01) / static_cast<double>(total);
  // Positive (shownStep_ >= 0), so the cast is its floor.
  return std::max<Micros>(0, static_cast<Micros>(next * static_cast<double>(duration_)));
}

Animate* Animate::clone() const { return create(animation_.get()); }

Animate* Animate::reverse() const {
  if (!animation_) return create(nullptr);
  std::vector<SpriteFrame> frames(animation_->getFrames().rbegin(), animation_->getFrames().rend());
  Animation* a = Animation::createWithSpriteFrames(frames, animation_->getDelayPerUnit(), animation_->getLoops());
  a->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
  return create(a);
}

}  // namespace engine
