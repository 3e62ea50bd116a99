#pragma once
// A sequence of the board's plain steps - moves, scales, waits, call-backs,
// leaving the field - held by value in one action. The board starts
// thousands of short sequences a game (a vegetable's fall, a growth's
// bounce, a meteor's flight, a score pulse, a wait before the next step of
// a turn); built from the engine's parts each is a sequence plus an action
// per step. A chain plays exactly as that sequence of engine parts would:
// each step as the part it stands for (a move as a MoveBy or MoveTo, a
// scale as a ScaleTo, a move-and-scale as a Spawn of a MoveBy and a ScaleTo
// of one length, a wait as a DelayTime, a call as a CallFunc, leaving as a
// RemoveSelf), with the same microsecond lengths, the same reads and writes
// of its node in the same order, the same due moments and the same answers
// to the action manager.
//
//   node->runAction(ActionChain::create()
//                       ->moveTo(0.4f, target)
//                       ->call([] { /* landed */ })
//                       ->removeSelf());
//
// Steps are added before the chain runs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/geometry.h"

class ActionChain : public engine::ActionInterval {
 public:
  static ActionChain* create();

  ActionChain* moveBy(float seconds, engine::Vec2 delta);
  ActionChain* moveTo(float seconds, engine::Vec2 position);
  ActionChain* scaleTo(float seconds, float scale) { return scaleTo(seconds, scale, scale); }
  ActionChain* scaleTo(float seconds, float scaleX, float scaleY);
  // Moves by `delta` while it scales to (scaleX, scaleY), both over `seconds`.
  ActionChain* moveByAndScaleTo(float seconds, engine::Vec2 delta, float scaleX, float scaleY);
  // A wait of 0 adds nothing: it would end as it starts.
  ActionChain* wait(float seconds);
  ActionChain* call(std::function<void()> fn);
  // Takes the node off its parent with cleanup (which ends the chain).
  ActionChain* removeSelf();

  void startWithTarget(engine::Node* target) override;
  void step(engine::Micros elapsed) override;
  engine::Micros nextDue() const override;
  engine::Micros quietUntil() const override;
  engine::Micros nextActingDue() const override;
  bool updateFollowsEarlierOnes() const override { return true; }
  bool isDone() const override { return index_ >= count_; }
  void update(float progress) override;
  ActionChain* clone() const override;
  ActionChain* reverse() const override { return clone(); }

 private:
  ActionChain() : ActionInterval(0) {}
  enum class Kind : std::uint8_t { kMoveBy, kMoveTo, kScaleTo, kMoveByAndScaleTo, kWait, kCall, kRemoveSelf };
  struct Step {
    Kind kind;
    std::uint32_t call;    // kCall: which of the call-backs
    engine::Micros start;  // since the chain's start
    engine::Micros length;
    float moveX, moveY;    // the offset, or for kMoveTo the end point
    float scaleX, scaleY;  // the scale it ends on
  };
  static bool onlyTweens(Kind k) { return k != Kind::kCall && k != Kind::kRemoveSelf; }
  ActionChain* add(Kind kind, engine::Micros length, engine::Vec2 move = engine::Vec2(),
                   float scaleX = 0.f, float scaleY = 0.f);
  const Step& stepAt(std::size_t i) const { return i < kInline ? inline_[i] : more_[i - kInline]; }
  void begin(const Step& s);
  void play(const Step& s, engine::Micros local);

  // Most chains have a few steps; a long fall keeps the rest apart.
  static constexpr std::size_t kInline = 12;
  std::array<Step, kInline> inline_;
  std::vector<Step> more_;
  std::array<std::function<void()>, 2> calls_;
  std::vector<std::function<void()>> moreCalls_;
  std::size_t count_ = 0;
  std::uint32_t callCount_ = 0;
  bool tweensOnly_ = true;
  // The running step.
  std::size_t index_ = 0;
  bool stepStarted_ = false;
  engine::Vec2 moveFrom_, moveBy_, scaleFrom_;
};
