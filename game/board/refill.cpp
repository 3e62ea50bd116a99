// Gravity, diagonal slides and new vegetables; all movement is worked out in
// the tables first and then animated in one pass.
#include "engine/core/log.h"
#include "game/board/board_events.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/board/piece_codes.h"

using namespace engine;

namespace {

bool isFree(int row, int col) {
  int i = KernelGame::cellIndex(row, col);
  return KernelGame::inGrid(row, col) && !KernelGame::PepperBox_Arr[i] && !KernelGame::ObstacleBox_Arr[i];
}

// Guards against a refill that would never end on a malformed board.
constexpr int kMaxFillSteps = 20000;

// Cells that could not be filled, remembered while the board stays as it was.
// Each search for a vegetable to move is a function of the board alone, so a cell
// that failed once fails again until a vegetable moves or enters; without this a
// free pocket that nothing can reach is searched again along every path into it,
// which grows exponentially with its depth. boardVersion changes with every move
// or new vegetable, which forgets all failures at once. The memory is used only
// inside FillPepper, where every change to the board goes through this file.
bool refilling = false;
unsigned boardVersion = 0;
unsigned failedAt[KernelGame::kCells] = {};  // boardVersion + 1 at the failure, 0 = none

void boardChanged() { ++boardVersion; }

// Also only inside FillPepper, where obstacles stay where they are:
// - each column's entry row, where new vegetables enter: the highest row that
//   is not a plain hole (code 0), -1 when the whole column is one;
// - how many columns from the left were wholly taken at the last look for a
//   free cell. A taken cell frees only when its vegetable moves away, so such a
//   column stays taken until a vegetable leaves it, and the next look may begin
//   after it: its cells would all be passed by anyway.
int entryRow[KernelGame::kGrid] = {};
int takenColumns = 0;

int findEntryRow(int col) {
  int entry = KernelGame::Row_InMap - 1;
  while (entry >= 0) {
    ObstacleBox* o = KernelGame::ObstacleBox_Arr[KernelGame::cellIndex(entry, col)];
    if (!o || o->code != 0) break;
    --entry;
  }
  return entry;
}

void leftColumn(int col) {
  if (col < takenColumns) takenColumns = col;
}

}  // namespace

void KernelGame::FillPepper() {
  if (boardDetailWanted()) boardEvent("refill", {});
  formGuard = true;
  PauseTime = 0.f;
  for (int& n : spawnCounts) n = 0;
  boardChanged();  // matches and clears since the last refill
  int row = 0, col = 0, steps = 0;
  for (int c = 0; c < Col_InMap; ++c) entryRow[c] = findEntryRow(c);
  takenColumns = 0;
  refilling = true;
  while (findNeedToFill(row, col)) {
    fill(row, col, true);
    if (++steps >= kMaxFillSteps) {
      log::warn("refill stopped after %d steps on level %d", steps, curr_Level);
      break;
    }
  }
  refilling = false;
  float d = runAllBoxAction();
  after(d, [this] { doDownActionKernel(); });
}

bool KernelGame::findNeedToFill(int& row, int& col) {
  bool allTaken = true;  // every column so far wholly taken
  for (int c = refilling ? takenColumns : 0; c < Col_InMap; ++c) {
    for (int r = Row_InMap - 1; r >= 0; --r) {
      if (!isFree(r, c)) continue;
      allTaken = false;
      if (r == Row_InMap - 1 || fill(r, c, false)) {
        row = r;
        col = c;
        return true;
      }
    }
    if (allTaken && refilling) takenColumns = c + 1;
  }
  return false;
}

bool KernelGame::fill(int r, int c, bool act) {
  // A search that fails moves nothing (a success returns at once), so its result
  // holds for both kinds of call as long as no new vegetable entered meanwhile.
  if (!refilling) return searchCell(r, c, act);
  const int cell = cellIndex(r, c);
  if (failedAt[cell] == boardVersion + 1) return false;
  const unsigned before = boardVersion;
  if (searchCell(r, c, act)) return true;
  if (boardVersion == before) failedAt[cell] = boardVersion + 1;
  return false;
}

bool KernelGame::searchCell(int r, int c, bool act) {
  for (;;) {
    if (!isExistDown(r, c)) return false;
    int sr = -1, sc = -1;
    // Straight fall from above, through holes that let vegetables pass.
    for (int i = 1; r + i < Row_InMap; ++i) {
      int cell = cellIndex(r + i, c);
      PepperBox* p = PepperBox_Arr[cell];
      ObstacleBox* o = ObstacleBox_Arr[cell];
      if (p && !o) {
        sr = r + i;
        sc = c;
        break;
      }
      if (p) break;
      if (!o) {
        if (fill(r + i, c, act)) return true;
        break;
      }
      if (o->code == kFallThroughHole) continue;
      break;
    }
    // Slide from the upper left.
    if (sr < 0 && r + 1 < Row_InMap && c - 1 >= 0) {
      if (canLeftRight(r + 1, c - 1)) {
        sr = r + 1;
        sc = c - 1;
      } else if (isFree(r + 1, c - 1) && fill(r + 1, c - 1, act)) {
        return true;
      }
    }
    // Slide from the upper right, or fill the free upper-right cell first.
    if (sr < 0) {
      if (r + 1 >= Row_InMap || c + 1 >= Col_InMap) return false;
      if (canLeftRight(r + 1, c + 1)) {
        sr = r + 1;
        sc = c + 1;
      } else if (!isFree(r + 1, c + 1)) {
        return false;
      } else {
        r = r + 1;
        c = c + 1;
        continue;
      }
    }
    if (act) replare(r, c, sr, sc);
    return true;
  }
}

void KernelGame::replare(int r, int c, int sr, int sc) {
  PepperBox* p = PepperBox_Arr[cellIndex(sr, sc)];
  PepperBox_Arr[cellIndex(r, c)] = p;
  PepperBox_Arr[cellIndex(sr, sc)] = nullptr;
  leftColumn(sc);
  p->row = r;
  p->col = c;
  // A vegetable may fall through most of a column in one refill: its path
  // grows once by a column's height instead of doubling step by step.
  if (p->path.size() == p->path.capacity()) p->path.reserve(p->path.size() + Row_InMap);
  p->path.push_back({static_cast<float>(r - sr), static_cast<float>(c - sc)});
  boardChanged();
  fill(sr, sc, true);
}

bool KernelGame::isExistDown(int r, int c) {
  const int entry = refilling ? entryRow[c] : findEntryRow(c);
  ObstacleBox* above = r + 1 < Row_InMap ? ObstacleBox_Arr[cellIndex(r + 1, c)] : nullptr;
  bool feeder = above && isFeederHole(above->code);
  if (r == entry || feeder) addNewPepperBox(r, c);
  return isFree(r, c);
}

bool KernelGame::canLeftRight(int r, int c) {
  if (!inGrid(r, c)) return false;
  if (!PepperBox_Arr[cellIndex(r, c)] || ObstacleBox_Arr[cellIndex(r, c)]) return false;
  for (int k = r - 1; k >= 0; --k) {
    int cell = cellIndex(k, c);
    if (k == 0 || !PepperBox_Arr[cell] || ObstacleBox_Arr[cell]) return !isFree(k, c);
  }
  return true;
}

void KernelGame::addNewPepperBox(int r, int c) {
  if (PepperBox_Arr[cellIndex(r, c)]) return;
  int k = spawnCounts[c] + 1;
  PepperBox* p = PepperBox::createRandomBox(r, c);
  p->setPosition(getPoint(r + k, c));
  p->dropInBelow(getPoint(r, c).y + kCellSize / 2);
  p->path.assign(k, {-1.f, 0.f});  // k rows down from above the board
  addChild(p, 3);
  PepperBox_Arr[cellIndex(r, c)] = p;
  spawnCounts[c] = k;
  boardChanged();
}
