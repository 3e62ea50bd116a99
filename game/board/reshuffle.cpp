// Reshuffling a board on which no swap makes a line.
#include "engine/core/action.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/app/audio_system.h"
#include "game/board/board_effects.h"
#include "game/board/board_lines.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/board/piece_codes.h"

using namespace engine;

namespace {

bool freeVegetable(int row, int col) {
  int i = KernelGame::cellIndex(row, col);
  return KernelGame::PepperBox_Arr[i] && !KernelGame::ObstacleBox_Arr[i];
}

// A dead board is reshuffled again while some arrangement of its vegetables
// has a move. Should this many reshuffles in a row leave it dead, kinds are
// changed instead. On the shipped boards hardly one shuffle in a thousand is
// dead; a one-row board of five with three of a kind is dead after 60 % of its
// shuffles and gets here about once in 10^11 times; 50 reshuffles last 40 s.
constexpr int kMaxDeadReshuffles = 50;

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
          Sequence::create(JumpTo::create(0.5f, target, 60.f, 1),
                           CallFunc::create([p, target] { p->setPosition(target); })),
          Sequence::create(ScaleTo::create(0.2f, 1.5f), DelayTime::create(0.1f), ScaleTo::create(0.2f, 1.f)),
          Sequence::create(RotateBy::create(0.3f, 160.f * d), RotateBy::create(0.2f, 200.f * d))));
    }

  after(0.8f, [this] { reshuffleFollowUp(); });
}

void KernelGame::reshuffleFollowUp() {
  if (validationBoxs()) {
    if (anyArrangementHasMove() && ++deadReshuffles < kMaxDeadReshuffles) {
      ReSetPeppers();
      return;
    }
    if (!repairDeadBoard()) {
      log::warn("level %d: no arrangement of this board allows a move", curr_Level);
      return;
    }
  }
  deadReshuffles = 0;
  if (const BoardLines lines; lines.anyStanding()) {
    ControlTouch = false;
    if (!resolveLinesThenRefill(&lines)) FillPepper();  // nothing resolved: settle, which hands the board back
  }
}

// Makes a move exist by changing the kinds of two vegetables to the kind of a
// third, choosing a change after which no line stands on the board: either the
// two cells beside a swappable neighbour (a line across the swap), or the next
// cell and a neighbour of the one after it (a line along the swap).
bool KernelGame::repairDeadBoard() {
  static const int kDirs[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
  auto standing = [](int r, int c) -> PepperBox* {
    PepperBox* p = getPepperItem(r, c);
    ObstacleBox* o = getObstacleItem(r, c);
    return p && !p->isTools() && !(o && !letsMatch(o->code)) ? p : nullptr;
  };
  auto tryKinds = [this](PepperBox* a, PepperBox* b, int kind) {
    if (!a || !b || a == b) return false;
    int ka = a->kind(), kb = b->kind();
    a->changeKind(kind);
    b->changeKind(kind);
    if (!validationBoxs() && !ValidationAll(false)) return true;
    a->changeKind(ka);
    b->changeKind(kb);
    return false;
  };
  for (int r = 0; r < Row_InMap; ++r)
    for (int c = 0; c < Col_InMap; ++c) {
      if (!freeVegetable(r, c)) continue;
      int kind = PepperBox_Arr[cellIndex(r, c)]->kind();
      for (const auto& d : kDirs) {
        int tr = r + d[0], tc = c + d[1];
        if (!inGrid(tr, tc)) continue;
        // Across: X swaps with T and lines up with T's two side cells.
        if (freeVegetable(tr, tc)) {
          PepperBox* a = d[0] == 0 ? standing(tr + 1, tc) : standing(tr, tc + 1);
          PepperBox* b = d[0] == 0 ? standing(tr - 1, tc) : standing(tr, tc - 1);
          if (tryKinds(a, b, kind)) return true;
        }
        // Along: X, P1 and a neighbour N of P2 swapped into P2's cell.
        int pr = r + 2 * d[0], pc = c + 2 * d[1];
        PepperBox* p1 = standing(tr, tc);
        if (!p1 || !inGrid(pr, pc) || !freeVegetable(pr, pc)) continue;
        for (const auto& e : kDirs) {
          int nr = pr + e[0], nc = pc + e[1];
          if ((nr == tr && nc == tc) || !inGrid(nr, nc) || !freeVegetable(nr, nc)) continue;
          if (tryKinds(p1, PepperBox_Arr[cellIndex(nr, nc)], kind)) return true;
        }
      }
    }
  return false;
}

namespace {

// What a place in one of the move search's patterns asks of its cell.
enum class Need {
  Stands,        // a vegetable of the kind that may stand in a line
  Moves,         // a vegetable of the kind that may be swapped
  Looked,        // a vegetable of the kind the search starts from (chains allowed)
  AnyMoves,      // any vegetable that may be swapped
  AnyUnblocked,  // any vegetable without an obstacle
};

bool needsKind(Need n) { return n == Need::Stands || n == Need::Moves || n == Need::Looked; }

// Whether a cell the reshuffle leaves alone (its vegetable under an obstacle) meets the need.
bool fixedCellMeets(int row, int col, Need need, int kind) {
  PepperBox* p = KernelGame::getPepperItem(row, col);
  ObstacleBox* o = KernelGame::getObstacleItem(row, col);
  if (!p || !o) return false;
  if (needsKind(need) && p->kind() != kind) return false;
  switch (need) {
    case Need::Stands: return o->code >= 86;
    case Need::Moves:
    case Need::AnyMoves: return o->code > 86;
    case Need::Looked: return o->code > 85;
    case Need::AnyUnblocked: return false;
  }
  return false;
}

struct Place {
  int row, col;
  Need need;
};

// Whether the cells of one pattern can hold it: each reshuffled cell that needs
// the kind takes one of the kind's reshuffled vegetables, every other cell must
// already meet its need.
bool patternFits(const std::vector<Place>& places, int kind, int kindLeft) {
  for (const Place& p : places) {
    if (!KernelGame::inGrid(p.row, p.col)) return false;
    if (freeVegetable(p.row, p.col)) {
      if (needsKind(p.need) && --kindLeft < 0) return false;
    } else if (!fixedCellMeets(p.row, p.col, p.need, kind)) {
      return false;
    }
  }
  return true;
}

}  // namespace

// The reshuffle can put the vegetables without an obstacle in any order over
// their cells, so a move can exist exactly when one of the move search's two
// patterns fits somewhere with the kinds at hand: X, P1 in line and a vegetable N
// that swaps into the cell after P1; or X swapping with T between two of X's kind.
bool KernelGame::anyArrangementHasMove() {
  static const int kDirs[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
  int pool[10] = {};
  for (int r = 0; r < Row_InMap; ++r)
    for (int c = 0; c < Col_InMap; ++c)
      if (freeVegetable(r, c)) ++pool[PepperBox_Arr[cellIndex(r, c)]->kind() % 10];
  for (int kind = 0; kind < 10; ++kind)
    for (int r = 0; r < Row_InMap; ++r)
      for (int c = 0; c < Col_InMap; ++c)
        for (const auto& d : kDirs) {
          const int tr = r + d[0], tc = c + d[1], pr = r + 2 * d[0], pc = c + 2 * d[1];
          for (const auto& e : kDirs) {
            const int nr = pr + e[0], nc = pc + e[1];
            if (nr == tr && nc == tc) continue;
            if (patternFits(
                    {{r, c, Need::Looked}, {tr, tc, Need::Stands}, {pr, pc, Need::AnyUnblocked}, {nr, nc, Need::Moves}},
                    kind, pool[kind]))
              return true;
          }
          const bool across = d[0] == 0;
          if (patternFits({{r, c, Need::Moves},
                           {tr, tc, Need::AnyMoves},
                           {across ? tr + 1 : tr, across ? tc : tc + 1, Need::Stands},
                           {across ? tr - 1 : tr, across ? tc : tc - 1, Need::Stands}},
                          kind, pool[kind]))
            return true;
        }
  return false;
}
