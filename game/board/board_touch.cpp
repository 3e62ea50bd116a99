// Touches on the board: selection, drag direction and the 15-point threshold.
#include "game/board/board_touch.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "game/app/audio_system.h"
#include "game/board/board_events.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/board/play_tags.h"

using namespace engine;

namespace {

// The selection's swell and rocking carry this tag, so that ending a touch stops
// them and never an animation the board itself is running on the piece.

void restPose(PepperBox* p) {
  // Callers pass what a cell lookup gave, which may be null. Scale and rotation are set outright
  // because a stopped action leaves the piece at the size and tilt it had reached.
  if (!p) return;
  p->stopAllActionsByTag(playTags::kSelection);
  p->setScale(1.f);
  p->setRotation(0.f);
}

// Returns the same action, so it can wrap a create call inside runAction.
Action* tagged(Action* a) {
  a->setTag(playTags::kSelection);
  return a;
}

}  // namespace

void BoardTouch::began(Vec2 pt) {
  AudioSystem::PlaySound_BtnClick();
  // Cleared before the early returns, so each new touch can tell one refusal, a locked board's
  // included.
  refusalTold = false;
  if (!KernelGame::ControlTouch) {
    refuse("locked", pt);
    return;
  }
  if (settingsOpen) {
    if (closeSettings) closeSettings();
    return;
  }
  // With a prop armed nothing gets selected; ended hands the point to usePropAt instead.
  if (armed()) return;
  touchStart = pt;
  PepperBox* selected = nullptr;
  // No break on a hit, because the walk also stops the hint animation on every piece. Where hit
  // squares overlap, the first in row, then column order wins.
  for (int r = 0; r < KernelGame::Row_InMap; ++r)
    for (int c = 0; c < KernelGame::Col_InMap; ++c) {
      PepperBox* p = KernelGame::PepperBox_Arr[KernelGame::cellIndex(r, c)];
      if (!p) continue;
      p->stopAllActionsByTag(playTags::kHintAction);
      if (!selected && p->getBoxRect().containsPoint(pt)) selected = p;
    }
  if (KernelGame::MyKernelGame) KernelGame::MyKernelGame->clearHintMarks();
  if (!selected) refuse("no_piece", pt);
  for (int r = 0; r < KernelGame::Row_InMap; ++r)
    for (int c = 0; c < KernelGame::Col_InMap; ++c) {
      PepperBox* p = KernelGame::PepperBox_Arr[KernelGame::cellIndex(r, c)];
      if (!p) continue;
      if (p == selected) {
        pressed = true;
        selectedRow = r;
        selectedCol = c;
        // The piece swells to 1.3 and settles at 1.1 while it rocks between 5 and -5 degrees. Both
        // actions carry the selection tag, so restPose stops them together.
        p->runAction(tagged(Sequence::create(ScaleTo::create(0.2f, 1.3f), ScaleTo::create(0.2f, 1.1f))));
        p->runAction(
            tagged(RepeatForever::create(Sequence::create(RotateTo::create(0.5f, 5.f), RotateTo::create(0.5f, -5.f)))));
      } else {
        p->runAction(tagged(Spawn::create(RotateTo::create(0.2f, 0.f), ScaleTo::create(0.2f, 1.f))));
      }
    }
}

void BoardTouch::moved(Vec2 pt) {
  // ended leaves `pressed` set, so selectedRow is what tells whether a selection still stands.
  if (!KernelGame::ControlTouch || !pressed || armed() || selectedRow < 0) return;
  KernelGame* field = KernelGame::MyKernelGame;
  PepperBox* selected = KernelGame::getPepperItem(selectedRow, selectedCol);
  if (!field || !selected) return;
  // The cast drops the fraction: 15.9 points count as 15 and stay under the threshold, 16 pass it.
  int dx = static_cast<int>(pt.x - touchStart.x);
  int dy = static_cast<int>(pt.y - touchStart.y);
  // A drag straight up or down has dx = 0; it is decided as soon as it moves at all.
  if (dx == 0 && dy == 0) return;
  char dir;
  // The longer axis decides and a tie goes to the vertical: (20, 20) gives 'w'. A swap or refusal
  // follows only past the threshold, where the chosen axis has moved at least 16 points either
  // way, so the comparisons with 14 and 16 then just tell its sign.
  if (std::abs(dy) < std::abs(dx)) {
    dir = dx > 14 ? 'd' : 'a';
  } else {
    dir = dy >= 16 ? 'w' : 's';
  }
  PepperBox* other = field->getBox2ByDirection(selected, dir);
  targetRow = other ? other->row : -1;
  targetCol = other ? other->col : -1;
  if ((std::abs(dx) > 15 || std::abs(dy) > 15) && other) {
    pressed = false;
    restPose(selected);
    // The selection ends with the swap, so the touch's end cannot stop the moving pieces.
    selectedRow = selectedCol = -1;
    field->SwapCenter(selected, other);
  } else if ((std::abs(dx) > 15 || std::abs(dy) > 15) && !refusalTold) {
    refusalTold = true;
    // `other` is null here, so the cell aimed at is worked out from the letter. Rows grow upwards:
    // from (2, 3), 'w' gives (3, 3) and 'a' gives (2, 2).
    const int toRow = selectedRow + (dir == 'w') - (dir == 's'), toCol = selectedCol + (dir == 'd') - (dir == 'a');
    const ObstacleBox* held = KernelGame::inGrid(toRow, toCol) ? KernelGame::getObstacleItem(toRow, toCol) : nullptr;
    const char* reason = !KernelGame::inGrid(toRow, toCol) ? "off_board" : held ? obstacleRefusal(held->code) : "empty";
    refuseSwap(reason, selectedRow, selectedCol, toRow, toCol);
  }
}

void BoardTouch::refuse(const char* reason, Vec2 pt) {
  // One refusal a touch: a drag keeps moving over the same empty cell.
  if (refusalTold) return;
  refusalTold = true;
  std::vector<BoardField> fields{BoardField::text("reason", reason)};
  int row = -1, col = -1;
  if (const KernelGame* field = KernelGame::MyKernelGame) {
    const Vec2 local = field->convertToNodeSpace(pt);
    for (int r = 0; r < KernelGame::Row_InMap; ++r)
      for (int c = 0; c < KernelGame::Col_InMap; ++c) {
        const Vec2 centre = field->getPoint(r, c);
        // Both edges of a cell count, so a point on a shared border fits two cells; `row < 0`
        // keeps the first.
        if (std::abs(local.x - centre.x) <= KernelGame::kCellSize / 2 &&
            std::abs(local.y - centre.y) <= KernelGame::kCellSize / 2 && row < 0)
          row = r, col = c;
      }
  }
  // A point off the board has no cell: the reason says so.
  if (row < 0 && std::string(reason) != "locked") fields[0] = BoardField::text("reason", "off_board");
  if (row >= 0) {
    fields.push_back(BoardField::number("row", row));
    fields.push_back(BoardField::number("col", col));
  }
  boardEvent("refused", std::move(fields));
}

void BoardTouch::ended(Vec2 pt) {
  if (armed() && usePropAt) usePropAt(pt);
  if (selectedRow >= 0) restPose(KernelGame::getPepperItem(selectedRow, selectedCol));
  selectedRow = selectedCol = -1;
  targetRow = targetCol = -1;
}

void BoardTouch::install(const std::shared_ptr<BoardTouch>& touch, Node* node) {
  auto* listener = EventListenerTouchOneByOne::create();
  // Returns true whatever began decided, even with a prop armed, since the prop acts only when
  // ended arrives.
  listener->onTouchBegan = [touch](Touch* t, Event*) {
    touch->began(t->getLocation());
    return true;
  };
  listener->onTouchMoved = [touch](Touch* t, Event*) { touch->moved(t->getLocation()); };
  listener->onTouchEnded = [touch](Touch* t, Event*) { touch->ended(t->getLocation()); };
  // Ends like a lifted finger, or the piece would stay swollen and rocking.
  listener->onTouchCancelled = [touch](Touch* t, Event*) { touch->ended(t->getLocation()); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}
