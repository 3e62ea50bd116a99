// What makes the idle hint hard to miss: a glow under each vegetable of the
// move and an arrow from the vegetable to move towards the cell it goes to.
// They only dress the hint; the rocking of the vegetables and its timing are
// the hint itself (board/move_search.cpp).
#include <cmath>

#include "engine/core/actions.h"
#include "engine/core/sprite.h"
#include "game/board/board_effects.h"
#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
#include "game/board/play_tags.h"

using namespace engine;

namespace {

constexpr int kGlowZ = 2;   // over the board and its guide dots, under the vegetables
constexpr int kArrowZ = 5;  // over the vegetables and obstacles
constexpr float kAppear = 0.3f, kBeat = 0.4f;
constexpr int kBeats = 4;  // pulses while the vegetables rock (0.5 s + 3 swings)
constexpr float kArrowReach = 14.f;

Action* marked(Action* a) {
  a->setTag(playTags::kHintMark);
  return a;
}

}  // namespace

void KernelGame::showHintMarks(const std::vector<PepperBox*>& line, PepperBox* mover, Vec2 to) {
  clearHintMarks();
  for (PepperBox* p : line) {
    if (!p) continue;
    Sprite* glow = boardSprite("Effect/hint_glow.png");
    glow->setPosition(p->getPosition());
    glow->setOpacity(0);
    glow->setScale(0.7f);
    glow->setTag(playTags::kHintMark);
    addChild(glow, kGlowZ);
    glow->runAction(marked(Sequence::create(
        Spawn::create(FadeIn::create(kAppear), ScaleTo::create(kAppear, 1.f)),
        Repeat::create(Sequence::create(ScaleTo::create(kBeat, 1.15f), ScaleTo::create(kBeat, 0.95f)), kBeats),
        FadeOut::create(kAppear), RemoveSelf::create())));
  }
  if (!mover) return;
  const Vec2 from = mover->getPosition();
  const Vec2 way = to - from;
  const float length = std::sqrt(way.x * way.x + way.y * way.y);
  if (length < 1.f) return;
  const Vec2 step = way * (kArrowReach / length);
  Sprite* arrow = boardSprite("Effect/hint_arrow.png");
  arrow->setPosition((from + to) * 0.5f - step * 0.5f);
  arrow->setRotation(-std::atan2(way.y, way.x) * 180.f / 3.14159265f);
  arrow->setOpacity(0);
  arrow->setTag(playTags::kHintMark);
  addChild(arrow, kArrowZ);
  // It nudges the way the vegetable goes, in time with the glow.
  arrow->runAction(marked(Sequence::create(
      FadeIn::create(kAppear),
      Repeat::create(Sequence::create(MoveBy::create(kBeat, step), MoveBy::create(kBeat, step * -1.f)), kBeats),
      FadeOut::create(kAppear), RemoveSelf::create())));
}

void KernelGame::clearHintMarks() {
  while (Node* mark = getChildByTag(playTags::kHintMark)) removeChild(mark);
}
