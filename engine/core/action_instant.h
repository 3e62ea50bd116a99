// Actions that happen at one moment: show, hide, place, call-backs, remove
// the node from its parent.
//
// A call-back fires exactly once per run, at its due moment, even inside a
// spawn or when it stops its own action or removes its own node (the node
// stays alive until the call-back returns; nothing after it in the sequence
// runs once the action is stopped).
//
//   Sequence::create(MoveTo::create(0.2f, p), CallFunc::create([this] { settle(); }),
//                    RemoveSelf::create());
#pragma once

#include <functional>

#include "engine/core/action.h"
#include "engine/core/geometry.h"

namespace engine {

class Show : public ActionInstant {
 public:
  static Show* create();
  void execute() override;
  Show* clone() const override;
  FiniteTimeAction* reverse() const override;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  void execute() override;
  Hide* clone() const override;
  FiniteTimeAction* reverse() const override;
};

class ToggleVisibility : public ActionInstant {
 public:
  static ToggleVisibility* create();
  void execute() override;
  ToggleVisibility* clone() const override;
};

class FlipX : public ActionInstant {
 public:
  static FlipX* create(bool flipped);
  void execute() override;
  FlipX* clone() const override;

 private:
  bool flipped_ = false;
};

class Place : public ActionInstant {
 public:
  static Place* create(const Vec2& position);
  void execute() override;
  Place* clone() const override;

 private:
  Vec2 position_;
};

class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> fn);
  void execute() override;
  CallFunc* clone() const override;

 protected:
  CallFunc() = default;
  std::function<void()> fn_;
};

// The call-back receives the node the action runs on.
class CallFuncN : public ActionInstant {
 public:
  static CallFuncN* create(std::function<void(Node*)> fn);
  void execute() override;
  CallFuncN* clone() const override;

 private:
  std::function<void(Node*)> fn_;
};

// Removes the node from its parent (with cleanup by default, which also
// stops this very action: whatever follows it in a sequence does not run).
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);
  void execute() override;
  RemoveSelf* clone() const override;

 private:
  bool cleanup_ = true;
};

}  // namespace engine
