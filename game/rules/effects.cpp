// Special effects of matches: row, column and cross beams, the same-kind effect
// and their displays.
#include <cmath>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "game/app/audio_system.h"
#include "game/board/board_effects.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/board/piece_codes.h"
#include "game/rules/meteor.h"
#include "game/rules/rule_events.h"

using namespace engine;

void KernelGame::doEffectDispatch(int code, PepperBox* centre) {
  if (!centre) return;
  if (code != kMatchRowFour && code != kMatchColumnFour && code != kMatchT && code != kMatchL && code != kMatchFive)
    return;
  AudioSystem::PlaySound_PowerEff();
  if (code == kMatchRowFour) doRowEffAction(centre);
  if (code == kMatchColumnFour) doColEffAction(centre);
  if (code == kMatchT || code == kMatchL) doCrossEffAction(centre, code);
  if (code == kMatchFive) doFiveEffAction(centre);
}

namespace {

// One arm of a beam: a direction, whether it has stopped, how many cells it grew.
struct Arm {
  int dr, dc;
  bool stopped = false;
  int count = 0;
};

// Grows the vegetable in a cell by one grade; a vegetable that reaches grade 6 is
// appended to the bomb queue. An empty cell only lengthens the beam.
void growCell(KernelGame* field, int row, int col) {
  PepperBox* v = KernelGame::getPepperItem(row, col);
  if (!v) return;
  v->ResetPeppType_WithLevel(v->grade + 1);
  if (isTopGrade(v->grade)) field->PushBackBomb(v, -1);
}

// Takes one step of an arm at distance d from (r, c): either it grows the cell or
// it stops at the row's or column's border or at the first obstacle, which takes
// one hit (a hole cell takes it without effect).
void stepArm(KernelGame* field, Arm& arm, int r, int c, int d) {
  if (arm.stopped) return;
  const int row = r + arm.dr * d, col = c + arm.dc * d;
  bool outside = false;
  bool onGrid = false;  // the stopping cell lies in the grid and takes the hit
  if (arm.dc < 0) {
    outside = col < field->LeftBorder_Number(r);
    onGrid = col >= 0;
  } else if (arm.dc > 0) {
    outside = col >= KernelGame::Col_InMap - field->RightBorder_Number(r);
    onGrid = col < KernelGame::Col_InMap;
  } else if (arm.dr < 0) {
    outside = row < field->DownBorder_Number(c);
    onGrid = row >= 0;
  } else {
    outside = row >= KernelGame::Row_InMap - field->UpBorder_Number(c);
    onGrid = row < KernelGame::Row_InMap;
  }
  ObstacleBox* o = outside ? nullptr : KernelGame::getObstacleItem(row, col);
  if (outside || (o && o->code > 0)) {
    arm.stopped = true;
    if (onGrid) field->doObstacle_Center(row, col, false);
    return;
  }
  growCell(field, row, col);
  ++arm.count;
}

// Runs the arms in lockstep, in the order given at each distance, until all stop.
void runArms(KernelGame* field, PepperBox* p, std::vector<Arm>& arms) {
  const int r = p->row, c = p->col;
  for (int d = 1;; ++d) {
    bool running = false;
    for (Arm& a : arms) {
      stepArm(field, a, r, c, d);
      running = running || !a.stopped;
    }
    if (!running) break;
  }
}

}  // namespace

void KernelGame::doRowEffAction(PepperBox* p) {
  if (!p) return;
  Ref<PepperBox> keep(p);
  std::vector<Arm> arms = {{0, -1}, {0, 1}};
  runArms(this, p, arms);
  ruleEvent("effect",
            {{"code", 12}, {"row", p->row}, {"col", p->col}, {"left", arms[0].count}, {"right", arms[1].count}});
  showRowEff(p, arms[0].count, arms[1].count);
}

void KernelGame::doColEffAction(PepperBox* p) {
  if (!p) return;
  Ref<PepperBox> keep(p);
  std::vector<Arm> arms = {{-1, 0}, {1, 0}};
  runArms(this, p, arms);
  ruleEvent("effect", {{"code", 22}, {"row", p->row}, {"col", p->col}, {"down", arms[0].count}, {"up", arms[1].count}});
  showColEff(p, arms[0].count, arms[1].count);
}

void KernelGame::doCrossEffAction(PepperBox* p, int shape) {
  if (!p) return;
  Ref<PepperBox> keep(p);
  std::vector<Arm> arms = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};  // up, down, right, left
  runArms(this, p, arms);
  ruleEvent("effect", {{"code", shape},
                       {"row", p->row},
                       {"col", p->col},
                       {"right", arms[2].count},
                       {"left", arms[3].count},
                       {"down", arms[1].count},
                       {"up", arms[0].count}});
  showCrossEff(p, arms[2].count, arms[3].count, arms[1].count, arms[0].count);
}

void KernelGame::doFiveEffAction(PepperBox* p) {
  if (!p) return;
  if (Witch_show) WitchGiddy(2);
  std::vector<PepperBox*> targets = meteorTargets(p);
  ruleEvent("effect", {{"code", 4}, {"row", p->row}, {"col", p->col}, {"meteors", static_cast<int>(targets.size())}});
  for (PepperBox* v : targets) {
    launchMeteor(this, p->getPosition(), p->row, p->kind(), v, [this](int row, int col) {
      PepperBox* now = getPepperItem(row, col);
      if (!now) return;
      playFramesOnce(this, "Moteor_Eff%d.png", 1, 5, 0.08f, now->getPosition(), 4);
      ObstacleBox* o = getObstacleItem(row, col);
      if (o && !isChainCode(o->code)) {
        doObstacle_Center(row, col, false);
      } else {
        now->ResetPeppType_WithLevel(now->grade + 1);
      }
      queueIfBomb(this, row, col);
    });
  }
}

// ---- displays (they delay nothing) ----

namespace {

// A beam from the piece along `degrees` (0 up, 90 right, 180 down, -90 left) over
// `cells` cells, with the edge flash at the cell where it ends.
void showBeam(KernelGame* field, Vec2 origin, float degrees, int cells, int beamZ) {
  Sprite* beam = boardSprite("Line_Eff1.png");
  beam->setAnchorPoint(Vec2(0.5f, 0.f));
  beam->setPosition(origin);
  beam->setRotation(degrees);
  beam->setScaleY((cells + 0.5f) / 10.f);
  field->addChild(beam, beamZ);
  beam->runAction(Sequence::create(frameAnimate("Line_Eff%d.png", 1, 6, 0.08f), RemoveSelf::create()));

  Sprite* edge = boardSprite("Edge_Eff1.png");
  const float shift = 0.35f * edge->getContentSize().height;
  const float rad = degrees * 3.14159265f / 180.f;
  const Vec2 dir(std::sin(rad), std::cos(rad));
  edge->setPosition(origin + dir * (KernelGame::kCellSize * cells + shift));
  edge->setRotation(degrees);
  field->addChild(edge, 5);
  edge->runAction(
      Sequence::create(Repeat::create(frameAnimate("Edge_Eff%d.png", 1, 3, 0.1f), 2), RemoveSelf::create()));
}

}  // namespace

void KernelGame::showRowEff(PepperBox* p, int left, int right) {
  if (!p) return;
  showBeam(this, p->getPosition(), 90.f, right, 1);
  showBeam(this, p->getPosition(), -90.f, left, 0);
  showCircleEff(p->getPosition());
}

void KernelGame::showColEff(PepperBox* p, int down, int up) {
  if (!p) return;
  showBeam(this, p->getPosition(), 0.f, up, 1);
  showBeam(this, p->getPosition(), 180.f, down, 1);
  showCircleEff(p->getPosition());
}

void KernelGame::showCrossEff(PepperBox* p, int right, int left, int down, int up) {
  showRowEff(p, left, right);
  showColEff(p, down, up);
}

void KernelGame::showCircleEff(Vec2 position) { playFramesOnce(this, "Circle_Eff%d.png", 1, 6, 0.1f, position, 6); }
