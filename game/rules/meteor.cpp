// Meteors of the same-kind effect and of a bomb: their targets, their flight,
// and the bomb a grown target may become.
#include "game/board/action_chain.h"
#include "game/rules/meteor.h"

#include <cmath>
#include <utility>

#include "engine/core/actions.h"
#include "game/board/board_effects.h"
#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
#include "game/board/piece_codes.h"

using namespace engine;

std::vector<PepperBox*> meteorTargets(PepperBox* source) {
  std::vector<PepperBox*> out;
  const int kind = source->kind();
  for (int r = 0; r < KernelGame::Row_InMap; ++r)
    for (int c = 0; c < KernelGame::Col_InMap; ++c) {
      PepperBox* v = KernelGame::getPepperItem(r, c);
      // The source is left out by pointer, not by cell, and the list holds plain pointers without
      // ownership.
      if (v && v != source && v->kind() == kind && !v->isTools() && !isTopGrade(v->grade)) out.push_back(v);
    }
  return out;
}

MeteorFlight aimMeteor(KernelGame* field, Vec2 from, int sourceRow, int kind, PepperBox* target) {
  const int row = target->row, col = target->col;
  const Vec2 to = target->getPosition();
  const float dx = to.x - from.x, dy = to.y - from.y;
  // The arctangent gives the tilt from the vertical, and a level flight is handled apart because
  // it would divide by zero.
  float angle = dy == 0.f ? (dx > 0 ? 90.f : -90.f) : std::atan(dx / dy) * 180.f / 3.14159265f;
  // The picture hangs from its bottom edge, so a flight upwards or along the row is turned by half
  // a circle to let the body trail. A target 100 right and 100 up gives 45 + 180 = 225 degrees.
  if (row >= sourceRow) angle += 180.f;
  Sprite* m = boardSprite("Moteor%d.png", kind);
  m->setAnchorPoint(Vec2(0.5f, 0.f));
  m->setPosition(from);
  m->setRotation(angle);
  field->addChild(m, 5);
  return MeteorFlight{m, to, std::sqrt(dx * dx + dy * dy) / 1200.f, row, col};
}

void flyMeteor(const MeteorFlight& flight, std::function<void()> landed) {
  // The landing call-back runs before the meteor's picture is removed.
  flight.meteor->runAction(ActionChain::create()->moveTo(flight.seconds, flight.to)->call(std::move(landed))->removeSelf());
}

void queueIfBomb(KernelGame* field, int row, int col) {
  // Looks the piece up by cell, so a cell that is empty by now queues nothing.
  PepperBox* v = KernelGame::getPepperItem(row, col);
  if (v && isTopGrade(v->grade)) field->PushBackBomb(v, field->bombQueue.empty() ? -1 : 0);
}
