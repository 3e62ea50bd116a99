// Shape targets: which cells of a match form the shape asked for now, the
// completion with its outline on the board, and the small previews.
#include <algorithm>

#include "engine/core/actions.h"
#include "engine/res/label.h"
#include "game/app/audio_system.h"
#include "game/board/board_effects.h"
#include "game/board/board_events.h"
#include "game/board/kernel_game.h"
#include "game/board/piece_codes.h"
#include "game/board/play_tags.h"
#include "game/rules/rule_events.h"
#include "game/rules/targets_display.h"

using namespace engine;

namespace {

using Cell = std::pair<float, float>;

bool inMatch(const KernelGame::CellList& cells, int row, int col) {
  // Callers look up neighbours such as r - 2 without checking the board's edge, so negative
  // indices end here. The cells hold floats, but small whole numbers are exact in them and can be
  // compared directly.
  if (row < 0 || col < 0) return false;
  return std::find(cells.begin(), cells.end(), Cell(static_cast<float>(row), static_cast<float>(col))) != cells.end();
}

// `n` cells from c going down (dr -1) or left (dc -1), c first.
KernelGame::CellList run(const Cell& c, int dr, int dc, int n) {
  // run({5, 2}, -1, 0, 3) gives (5, 2), (4, 2), (3, 2). It does not look at the match: the caller
  // has tested the far end.
  KernelGame::CellList out;
  for (int i = 0; i < n; ++i) out.push_back({c.first + dr * i, c.second + dc * i});
  return out;
}

}  // namespace

// Returns the cells that form the shape asked for now, or an empty list if the match does not form
// it. A target's tens digit is the shape and its units digit the kind, where 7 accepts every kind:
// target 17 asks for shape 1 of whatever kind. A match of just that shape counts whole; a larger
// one may hold a shorter line, which is cut out below.
KernelGame::CellList KernelGame::formShapeCells(int code, int kind, const CellList& cells) {
  if (CompletePos >= FormTarget_num || CompletePos >= static_cast<int>(FormTargetTag.size())) return {};
  const int target = FormTargetTag[CompletePos];
  const int s = target / 10, k = target % 10;
  if (!(k == kind || k == 7)) return {};
  if (code % 10 == s) return cells;
  if (code == kMatchColumnFour && s == 1) {
    // Testing the cell two further down is enough, since a column of four has no gaps. The order
    // of the list decides which three are taken: rows 2, 3, 4, 5 in that order fail at 2 and 3,
    // and row 4 gives 4, 3, 2.
    for (const Cell& c : cells) {
      const int r = static_cast<int>(c.first), col = static_cast<int>(c.second);
      if (r >= 2 && inMatch(cells, r - 2, col)) return run(c, -1, 0, 3);
    }
    return {};
  }
  if (code == kMatchRowFour && s == 1) {
    for (const Cell& c : cells) {
      const int r = static_cast<int>(c.first), col = static_cast<int>(c.second);
      if (col >= 2 && inMatch(cells, r, col - 2)) return run(c, 0, -1, 3);
    }
    return {};
  }
  if (code == kMatchT || code == kMatchL) {
    // For each cell in order the first sub-rule that applies.
    for (const Cell& c : cells) {
      const int r = static_cast<int>(c.first), col = static_cast<int>(c.second);
      if (s == 1 && inMatch(cells, r - 2, col)) return run(c, -1, 0, 3);
      if (s == 2 && inMatch(cells, r - 3, col)) return run(c, -1, 0, 4);
      if (s == 2 && inMatch(cells, r, col - 3)) return run(c, 0, -1, 4);
    }
    return {};
  }
  if (code == kMatchFive) {
    for (const Cell& c : cells) {
      const int r = static_cast<int>(c.first), col = static_cast<int>(c.second);
      // Five in a line may lie either way, so both directions are tried for a line of three and
      // for one of four.
      if (s == 1 && inMatch(cells, r - 2, col)) return run(c, -1, 0, 3);
      if (s == 1 && inMatch(cells, r, col - 2)) return run(c, 0, -1, 3);
      if (s == 2 && inMatch(cells, r - 3, col)) return run(c, -1, 0, 4);
      if (s == 2 && inMatch(cells, r, col - 3)) return run(c, 0, -1, 4);
    }
    return {};
  }
  return {};
}

// Ends one shape target and brings on the next. The old preview must be found before CompletePos
// goes up, because its tag holds the old position. CompletePos itself moves at once, so isWin does
// not wait for the animation.
void KernelGame::ShowNextFormShape(const CellList& cells) {
  ShowTipWithFormShape(cells);
  if (Node* current = getChildByTag(playTags::kShapePreviewBase + CompletePos)) {
    current->runAction(Sequence::create(
        DelayTime::create(1.05f), CallFunc::create([] { AudioSystem::PlaySound_FormTargetChange(); }),
        DelayTime::create(0.05f), Spawn::create(FadeOut::create(0.1f), MoveBy::create(0.1f, Vec2(0, 100))),
        CallFunc::create([this] {
          // Counted apart from CompletePos so that the label changes only after the outline has
          // reached the counter: its corners travel for 0.2 + 0.15 + 0.1 + 0.6 = 1.05 s, the same
          // as the first delay here.
          ++rules.shapesShown;
          if (auto* left = getChildByTag<Label>(399))
            left->setString(std::to_string(FormTarget_num - rules.shapesShown));
        }),
        RemoveSelf::create()));
  }
  ++CompletePos;
  // With detail the driver also shows which cells formed it.
  if (boardDetailWanted())
    boardEvent("shape", {BoardField::number("done", CompletePos), BoardField::number("of", FormTarget_num),
                         BoardField::cellList("cells", cells)});
  else
    ruleEvent("shape", {{"done", CompletePos}, {"of", FormTarget_num}});
  if (CompletePos >= FormTarget_num || CompletePos >= static_cast<int>(FormTargetTag.size())) return;
  const int next = FormTargetTag[CompletePos];
  if (next % 10 <= 6) Contingent_boolTarget = true;
  Node* preview = CreateFormShape(next);
  // Starts 100 points below its resting place and rises by 100 as the old preview leaves, ending
  // at (-80, -45) from the panel point, where initTargetFrame puts the first one.
  preview->setPosition(targetPanelPoint(this) + Vec2(-80, -45 - 100));
  preview->setTag(playTags::kShapePreviewBase + CompletePos);
  preview->setVisible(false);
  addChild(preview, 202);
  preview->runAction(Sequence::create(DelayTime::create(1.05f), Show::create(),
                                      Spawn::create(FadeIn::create(0.1f), MoveBy::create(0.1f, Vec2(0, 100)))));
}

// Draws the outline from corner pieces, then sends them to the counter of shapes left. A piece is
// placed where both neighbours on its sides are outside the shape: in a row of three, the end
// cells get two each and the middle one none.
void KernelGame::ShowTipWithFormShape(const CellList& cells) {
  Node* counter = getChildByTag(playTags::kShapesLeft);
  const Vec2 home = (counter ? counter->getPosition() : Vec2()) + Vec2(60, 0);
  auto has = [&cells](int r, int c) { return inMatch(cells, r, c); };
  struct Corner {
    const char* picture;
    int dc, dr;  // the two neighbours that must be outside the shape
  };
  const Corner corners[] = {{"Effect/Form_LeftUp.png", -1, 1},
                            {"Effect/Form_RightUp.png", 1, 1},
                            {"Effect/Form_LeftDown.png", -1, -1},
                            {"Effect/Form_RightDown.png", 1, -1}};
  for (const Cell& cell : cells) {
    const int r = static_cast<int>(cell.first), c = static_cast<int>(cell.second);
    const Vec2 centre = getPoint(r, c);
    for (const Corner& k : corners) {
      if (has(r, c + k.dc) || has(r + k.dr, c)) continue;
      Sprite* s = boardSprite(k.picture);
      s->setPosition(centre + Vec2(25.f * k.dc, 25.f * k.dr));
      s->setScale(0.75f);
      addChild(s, 203);
      // From 25 points off the cell's centre on each axis, the piece springs out by 10 and back by
      // 5 before it flies home.
      const Vec2 out(10.f * k.dc, 10.f * k.dr);
      s->runAction(
          Sequence::create(EaseIn::create(Spawn::create(ScaleTo::create(0.2f, 1.f), MoveBy::create(0.2f, out)), 2.f),
                           EaseIn::create(MoveBy::create(0.15f, out * -0.5f), 2.f), DelayTime::create(0.1f),
                           MoveTo::create(0.6f, home), RemoveSelf::create()));
    }
    playFramesOnce(this, "game_eff_c_%d.png", 1, 5, 0.1f, centre, 203);
  }
}

namespace {
// Where a preview's shape is centred, from the preview's point, and the box it
// is fitted into: long lines shrink to fit the target panel, short ones and
// the square shapes grow to read at a glance.
const Vec2 kPreviewCentre(68, -20);
constexpr float kPreviewWidth = 185.f, kPreviewHeight = 80.f, kPreviewMostScale = 1.4f;
constexpr float kCellPitch = 33.f, kGridMargin = 10.f;
}  // namespace

Node* KernelGame::CreateFormShape(int code) {
  Node* node = Node::create();
  const int shape = code / 10, kind = code % 10;
  const std::string picture = nameWith("Effect/Form_%d.png", kind);
  Node* cells = Node::create();
  // The limits start inside out so that the first cell placed sets both. They hold cell centres,
  // not edges.
  Vec2 low(1e9f, 1e9f), high(-1e9f, -1e9f);
  auto put = [&](const std::string& name, float x, float y) {
    Sprite* s = boardSprite(name);
    s->setPosition(x, y);
    cells->addChild(s);
    low = Vec2(std::min(low.x, x), std::min(low.y, y));
    high = Vec2(std::max(high.x, x), std::max(high.y, y));
  };
  switch (shape) {
    case 1:
      for (int i = 0; i < 3; ++i) put(picture, 33.f * i + 30, -20);
      break;
    case 2:
      for (int i = 0; i < 4; ++i) put(picture, 33.f * i + 20, -20);
      break;
    case 3:
      for (int i = 0; i < 3; ++i) put(picture, 33.f * i + 30, 0);
      put(picture, 63, -33);
      put(picture, 63, -66);
      break;
    case 4:
      for (int i = 0; i < 5; ++i) put(picture, 33.f * i, -10);
      break;
    case 5:
      // The upright stands on the same 33-point grid as the foot, so the L
      // lines up with the grid behind it.
      for (int i = 0; i < 3; ++i) put(picture, 33.f * i + 45, -56);
      put(nameWith("Form_%d.png", kind), 45, -23);
      put(nameWith("Form_%d.png", kind), 45, 10);
      break;
    default: return node;
  }
  // The shape's box as a tiny board behind its cells: the empty cells around
  // a T or an L show its outline.
  const Vec2 middle = (low + high) * 0.5f;
  Sprite* grid = boardSprite("Effect/FormGrid_%d.png", shape);
  grid->setPosition(middle);
  cells->addChild(grid, -1);
  // One pitch turns the span between centres into full cells, and the margin goes round them.
  // Shape 1 spans 66, so it is 109 wide and 43 tall and takes the top scale of 1.4; shape 4 spans
  // 132, is 175 wide and gets 185 / 175, about 1.06.
  const float wide = high.x - low.x + kCellPitch + kGridMargin, tall = high.y - low.y + kCellPitch + kGridMargin;
  const float fit = std::min({kPreviewMostScale, kPreviewWidth / wide, kPreviewHeight / tall});
  cells->setScale(fit);
  // The scale also moves the shape's middle away from the node's origin, so the scaled middle is
  // subtracted to bring it onto kPreviewCentre.
  cells->setPosition(kPreviewCentre - middle * fit);
  node->addChild(cells);
  return node;
}
