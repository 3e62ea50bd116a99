// Reshuffling a board on which no swap makes a line.
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/actions.h"
#include "game/app/audio_system.h"
#include "game/board/board_effects.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"

using namespace engine;

namespace {

bool freeVegetable(int row, int col) {
  int i = KernelGame::cellIndex(row, col);
  return KernelGame::PepperBox_Arr[i] && !KernelGame::ObstacleBox_Arr[i];
}

// After this many reshuffles in a row that leave the board dead, kinds are changed instead.
constexpr int kMaxDeadReshuffles = 3;

}  // namespace

void KernelGame::ReSetPeppers() {
  Node* screen = getParent() ? getParent() : this;
  Node* blocker = makeTouchBlocker();
  screen->addChild(blocker, 100);
  Sprite* timer = Sprite::create();
  Size vis = Director::getInstance()->getVisibleSize();
  timer->setPosition(Vec2(vis.width / 2, vis.height / 2));
  screen->addChild(timer, 101);
  WeakRef<Node> weakBlocker(blocker);
  WeakRef<KernelGame> weakField(this);
  ++reshuffleBlocks;
  timer->runAction(Sequence::create(RotateBy::create(0.9f, 360.f), CallFunc::create([weakBlocker, weakField] {
                                      if (Node* b = weakBlocker.get()) b->removeFromParent();
                                      if (KernelGame* f = weakField.get()) --f->reshuffleBlocks;
                                    }),
                                    RemoveSelf::create()));

  AudioSystem::PlaySound_Switch();

  for (int r = 0; r < Row_InMap; ++r)
    for (int c = 0; c < Col_InMap; ++c) {
      if (!freeVegetable(r, c)) continue;
      int tr, tc;
      do {
        tr = static_cast<int>(random31() % Row_InMap);
        tc = static_cast<int>(random31() % Col_InMap);
      } while (!freeVegetable(tr, tc));
      ChangeBoxWithBox(PepperBox_Arr[cellIndex(r, c)], PepperBox_Arr[cellIndex(tr, tc)]);
    }

  for (int r = 0; r < Row_InMap; ++r)
    for (int c = 0; c < Col_InMap; ++c) {
      if (!freeVegetable(r, c)) continue;
      PepperBox* p = PepperBox_Arr[cellIndex(r, c)];
      float d = r <= 5 ? 1.f : -1.f;
      Vec2 target = getPoint(r, c);
      p->runAction(Spawn::create(
          Sequence::create(JumpTo::create(0.5f, target, 60.f, 1), CallFunc::create([p, target] { p->setPosition(target); })),
          Sequence::create(ScaleTo::create(0.2f, 1.5f), DelayTime::create(0.1f), ScaleTo::create(0.2f, 1.f)),
          Sequence::create(RotateBy::create(0.3f, 160.f * d), RotateBy::create(0.2f, 200.f * d))));
    }

  after(0.8f, [this] { reshuffleFollowUp(); });
}

void KernelGame::reshuffleFollowUp() {
  if (validationBoxs()) {
    if (++deadReshuffles < kMaxDeadReshuffles) {
      ReSetPeppers();
      return;
    }
    if (!repairDeadBoard()) {
      log::warn("level %d: no arrangement of this board allows a move", curr_Level);
      return;
    }
  }
  deadReshuffles = 0;
  if (ValidationAll(false)) {
    ControlTouch = false;
    ValidationAll(true);
  }
}

// Makes a move exist by changing the kinds of two vegetables beside a swappable
// pair, choosing a change that leaves no line standing on the board.
bool KernelGame::repairDeadBoard() {
  static const int kDirs[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
  auto plain = [](PepperBox* p) { return p && !p->isTools(); };
  for (int r = 0; r < Row_InMap; ++r)
    for (int c = 0; c < Col_InMap; ++c) {
      if (!freeVegetable(r, c)) continue;
      PepperBox* x = PepperBox_Arr[cellIndex(r, c)];
      for (const auto& d : kDirs) {
        int tr = r + d[0], tc = c + d[1];
        if (!inGrid(tr, tc) || !freeVegetable(tr, tc)) continue;
        // The two cells beside T across the direction; they must hold vegetables
        // that may stand in a line.
        int ar = d[0] == 0 ? tr + 1 : tr, ac = d[0] == 0 ? tc : tc + 1;
        int br = d[0] == 0 ? tr - 1 : tr, bc = d[0] == 0 ? tc : tc - 1;
        PepperBox* a = getPepperItem(ar, ac);
        PepperBox* b = getPepperItem(br, bc);
        if (!plain(a) || !plain(b)) continue;
        ObstacleBox* oa = getObstacleItem(ar, ac);
        ObstacleBox* ob = getObstacleItem(br, bc);
        if ((oa && oa->code < 86) || (ob && ob->code < 86)) continue;
        int ka = a->kind(), kb = b->kind();
        a->changeKind(x->kind());
        b->changeKind(x->kind());
        if (!validationBoxs() && !ValidationAll(false)) return true;
        a->changeKind(ka);
        b->changeKind(kb);
      }
    }
  return false;
}
