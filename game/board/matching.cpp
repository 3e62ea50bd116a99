// Finding and classifying lines: ValidationItem, the T test, the whole board.
#include <cstdint>

#include "game/board/board_lines.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/board/piece_codes.h"

namespace {

// A vegetable of `kind` at (row, col) that may join a line: the chain and
// codes above do not stop matching, every lower obstacle does.
PepperBox* joins(int row, int col, int kind) {
  if (!KernelGame::inGrid(row, col)) return nullptr;
  PepperBox* p = KernelGame::PepperBox_Arr[KernelGame::cellIndex(row, col)];
  if (!p || p->kind() != kind) return nullptr;
  ObstacleBox* o = KernelGame::ObstacleBox_Arr[KernelGame::cellIndex(row, col)];
  if (o && !letsMatch(o->code)) return nullptr;
  return p;
}

// How many vegetables of `kind` stand in the line through (row, col) along one
// axis: the cell itself and each arm up to its first cell that does not join.
int countAxis(int row, int col, int dr, int dc, int kind) {
  int n = 1;
  for (int d = 1; joins(row - d * dr, col - d * dc, kind); ++d) ++n;
  for (int d = 1; joins(row + d * dr, col + d * dc, kind); ++d) ++n;
  return n;
}

// The same line's members: walks the two arms outwards from (row, col), the
// lower (or left) arm's piece entering the list before the upper (or right)
// arm's at each distance.
int scanAxis(int row, int col, int dr, int dc, int kind, KernelGame::PepperList& list) {
  int n = 1;
  bool lowStopped = false, highStopped = false;
  for (int d = 1;; ++d) {
    if (!lowStopped) {
      if (PepperBox* p = joins(row - d * dr, col - d * dc, kind)) {
        list.push_back(p);
        ++n;
      } else {
        lowStopped = true;
      }
    }
    PepperBox* q = highStopped ? nullptr : joins(row + d * dr, col + d * dc, kind);
    if (q) {
      list.push_back(q);
      ++n;
    } else if (lowStopped) {
      break;
    } else {
      highStopped = true;
    }
  }
  return n;
}

}  // namespace

bool KernelGame::ValidationY(int row, int col) {
  PepperBox* p = getPepperItem(row, col);
  return p && countAxis(row, col, 0, 1, p->kind()) >= 3;
}

bool KernelGame::ValidationX(int row, int col) {
  PepperBox* p = getPepperItem(row, col);
  return p && countAxis(row, col, 1, 0, p->kind()) >= 3;
}

bool KernelGame::ValidationItem(int row, int col, bool act) {
  if (!act) {
    PepperBox* centre = getPepperItem(row, col);
    if (!centre) return false;
    return countAxis(row, col, 0, 1, centre->kind()) >= 3 ||
           countAxis(row, col, 1, 0, centre->kind()) >= 3;
  }
  PepperList list;
  int code = 0;
  if (!findMatch(row, col, list, code)) return false;
  float pause = doPepperActionWithEff(row, col, list, code);
  if (std::optional<float> later = resolveStandingLines()) pause = *later;
  scheduleRefill(pause);
  return true;
}

bool KernelGame::findMatch(int row, int col, PepperList& list, int& code) {
  PepperBox* centre = getPepperItem(row, col);
  if (!centre) return false;
  // Most cells of a whole-board pass stand in no line: counted first, the
  // members listed only when there is one.
  if (countAxis(row, col, 1, 0, centre->kind()) < 3 && countAxis(row, col, 0, 1, centre->kind()) < 3)
    return false;
  PepperList v, h;
  int nV = scanAxis(row, col, 1, 0, centre->kind(), v);
  int nH = scanAxis(row, col, 0, 1, centre->kind(), h);

  // A line whose member carries a crossing line is resolved from that member.
  auto crossedElsewhere = [this](const PepperList& members) {
    for (PepperBox* p : members)
      if (ValidationY(p->row, p->col) && ValidationX(p->row, p->col)) return true;
    return false;
  };
  if ((nH == 3 || nH == 4) && nV < 3 && crossedElsewhere(h)) return false;
  if ((nV == 3 || nV == 4) && nH < 3 && crossedElsewhere(v)) return false;
  if (nH < 3 && nV < 3) return false;

  list.clear();
  if (nV >= 5) {
    code = kMatchFive;
    list = v;
    if (nH >= 3) list.insert(list.end(), h.begin(), h.end());
  } else if (nH >= 5) {
    code = kMatchFive;
    list = h;
    if (nV >= 3) list.insert(list.end(), v.begin(), v.end());
  } else if (nV < 3) {
    code = nH == 4 ? kMatchRowFour : kMatchThree;
    list = h;
  } else if (nH < 3) {
    code = nV == 4 ? kMatchColumnFour : kMatchThree;
    list = v;
  } else {
    list = h;
    list.insert(list.end(), v.begin(), v.end());
    code = isT_effType(centre, list) ? kMatchT : kMatchL;
  }
  return true;
}

bool KernelGame::isT_effType(PepperBox* centre, const PepperList& list) {
  static const int kSteps[4][2] = {{0, 2}, {0, -2}, {2, 0}, {-2, 0}};
  int count = 0;
  for (const auto& s : kSteps) {
    PepperBox* p = getPepperItem(centre->row + s[0], centre->col + s[1]);
    if (!p) continue;
    for (PepperBox* q : list)
      if (q == p) {
        ++count;
        break;
      }
  }
  return count == 1;
}

std::optional<float> KernelGame::resolveFirstLine(const BoardLines* standing) {
  std::optional<BoardLines> made;
  const BoardLines& lines = standing ? *standing : made.emplace();
  PepperList list;
  int code = 0;
  // A cell in no line is no match (findMatch counts the same lines first):
  // only the cells in lines are asked, in the pass's order.
  for (int r = 0; r < Row_InMap; ++r)
    for (std::uint32_t in = lines.standingIn(r); in; in &= in - 1) {
      const int c = __builtin_ctz(in);
      if (findMatch(r, c, list, code)) return doPepperActionWithEff(r, c, list, code);
    }
  return std::nullopt;
}

bool KernelGame::ValidationAll(bool act) {
  if (!act) return BoardLines().anyStanding();
  bool resolved = false;
  for (int r = 0; r < Row_InMap; ++r)
    for (int c = 0; c < Col_InMap; ++c)
      if (visitedByBoardPass(r, c) && ValidationItem(r, c, true)) resolved = true;
  return resolved;
}
