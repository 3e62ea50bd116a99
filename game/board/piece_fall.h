#pragma once
// How a vegetable falls into its cell after a refill: one straight move per
// step of its path, each 0.9 times as long as the one before (the fall
// speeds up), then the landing bounce - down 5 points while it squashes,
// back up while it takes its own shape again - and an optional call-back.
//
// One action instead of a sequence of a move per step and two spawns: a
// refill starts one per moving vegetable, thousands a game. It plays exactly
// as that sequence of the engine's own parts would: the same parts with the
// same microsecond lengths, each move starting from where its node stands
// when it begins, the same node reads and writes in the same order, the
// same due moments, and the same answers to the action manager.
//
//   piece->runAction(PieceFall::create(path, 0.03f, nullptr));  // path of (row step, column step)
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/geometry.h"

class PieceFall : public engine::ActionInterval {
 public:
  using Path = std::vector<std::pair<float, float>>;
  // The first move lasts 0.117 s; `squash` (0 to 0.09) widens the landing
  // bounce: 1 + squash wide, 0.85 + squash high. `landed` runs at the end.
  static PieceFall* create(const Path& path, float squash, std::function<void()> landed);
  // How long the moves last, in seconds (the bounce adds 0.18 s).
  float movesSeconds() const { return movesSeconds_; }

  void startWithTarget(engine::Node* target) override;
  void step(engine::Micros elapsed) override;
  engine::Micros nextDue() const override;
  engine::Micros nextActingDue() const override;
  bool updateFollowsEarlierOnes() const override { return true; }
  bool isDone() const override { return index_ >= parts_.size(); }
  void update(float progress) override;
  PieceFall* clone() const override;
  PieceFall* reverse() const override { return clone(); }

 private:
  PieceFall() : ActionInterval(0) {}
  enum class Kind { kMove, kBounce, kLanded };
  struct Part {
    Kind kind;
    engine::Micros start;  // since the fall's start
    engine::Micros length;
    engine::Vec2 delta;     // how far the part moves its node
    engine::Vec2 scaleEnd;  // a bounce: the scale it ends on
  };
  void addPart(Kind kind, engine::Micros length, engine::Vec2 delta, engine::Vec2 scaleEnd = engine::Vec2());
  void startPart(const Part& part);
  void stepPart(const Part& part, engine::Micros local);

  std::vector<Part> parts_;
  std::function<void()> landed_;
  float movesSeconds_ = 0.f;
  std::size_t index_ = 0;
  bool partStarted_ = false;
  engine::Vec2 moveFrom_;   // the running part's start position
  engine::Vec2 scaleFrom_;  // and, for a bounce, its start scale
};
