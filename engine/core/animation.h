// Frame animations: an Animation is a list of sprite frames with a delay
// per frame and a loop count; Animate plays one on a Sprite.
//
// Animation is shared data (reference counted; the resources layer's
// animation cache may hold it). Animate lasts frames * delay * loops and
// shows frame i of each loop from i * delay on; at its end the last frame
// stays, or, with restoreOriginalFrame, the frame the sprite showed when the
// animation started comes back (also when the animation is stopped early).
// On a node that is not a Sprite, Animate only waits.
//
//   auto* anim = engine::Animation::create();
//   for (int i = 1; i <= 8; ++i) anim->addSpriteFrame(frames[i]);
//   anim->setDelayPerUnit(0.05f);
//   anim->setLoops(2);
//   sprite->runAction(engine::Animate::create(anim));
#pragma once

#include <vector>

#include "engine/core/action.h"
#include "engine/core/texture.h"

namespace engine {

class Sprite;

class Animation : public RefCounted {
 public:
  static Animation* create();
  // loops: 1 plays once; 0 counts as 1.
  static Animation* createWithSpriteFrames(const std::vector<SpriteFrame>& frames, float delay, unsigned loops = 1);

  void addSpriteFrame(const SpriteFrame& frame) { frames_.push_back(frame); }
  void addSpriteFrameWithFile(const std::string& file);  // through the texture resolver
  const std::vector<SpriteFrame>& getFrames() const { return frames_; }

  void setDelayPerUnit(float seconds) { delay_ = seconds < 0.f ? 0.f : seconds; }
  float getDelayPerUnit() const { return delay_; }
  void setLoops(unsigned loops) { loops_ = loops == 0 ? 1 : loops; }
  unsigned getLoops() const { return loops_; }
  void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
  bool getRestoreOriginalFrame() const { return restore_; }
  // frames * delay * loops, in seconds.
  float getDuration() const;

 private:
  Animation() = default;
  std::vector<SpriteFrame> frames_;
  float delay_ = 0.f;
  unsigned loops_ = 1;
  bool restore_ = false;
};

class Animate : public ActionInterval {
 public:
  // A null or empty animation gives an Animate that only waits 0 s.
  static Animate* create(Animation* animation);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  // Quiet between two frames: until just before the next frame is due.
  Micros quietUntil() const override;
  Animate* clone() const override;
  Animate* reverse() const override;
  Animation* getAnimation() const { return animation_.get(); }
  // Index of the frame last shown, -1 before the first.
  int getCurrentFrameIndex() const { return current_; }

 private:
  // Of the tween kind: a frame change between due moments writes only the
  // sprite's frame and size, chosen by the elapsed time alone, so while
  // nothing draws it waits, like a tween's step, until someone looks at the
  // sprite (sprite.h). A Sprite subclass whose setContentSize does more
  // must not run one.
  Animate(Micros d, Animation* a) : ActionInterval(d, kTween), animation_(a) {}
  Ref<Animation> animation_;
  Sprite* sprite_ = nullptr;  // the target, when it is a Sprite
  SpriteFrame original_;
  bool haveOriginal_ = false;
  int current_ = -1;
  int shownStep_ = -1;  // frames shown so far over all loops, less one (-1 before the first)
};

}  // namespace engine
