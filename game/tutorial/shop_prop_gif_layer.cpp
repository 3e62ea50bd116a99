/*
 * Grows a panel in and then plays one scripted demonstration, chosen by id, on a small board. The
 * scripts start several actions at once and line them up only by their delays, so changing one
 * duration means changing the delays that were added up from it. Steps that change the board's
 * record run as callbacks on the layer, while pieces and effect sprites carry their own movement.
 * A script whose key cell is empty does nothing.
 */
#include "game/tutorial/shop_prop_gif_layer.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/sprite.h"
#include "engine/ui/nine_slice_sprite.h"
#include "game/board/board_effects.h"
#include "game/board/pepper_box.h"
#include "game/tutorial/demo_board.h"

using namespace engine;

namespace {
constexpr float kGrowIn = 0.4f;
constexpr float kFly = 0.5f;
using Cells = std::vector<std::pair<int, int>>;
}  // namespace

ShopPropGifLayer* ShopPropGifLayer::create(int id) {
  auto* layer = new ShopPropGifLayer();
  if (!layer->initWithId(id)) {
    layer->release();
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool ShopPropGifLayer::initWithId(int id) {
  if (!Node::init()) return false;
  id_ = id;
  auto* panel = ui::NineSliceSprite::create("show_bg.png");
  panel->setContentSize(Size(576, 493));
  panel->setAnchorPoint(Vec2(0.5f, 0.5f));
  addChild(panel, 0);
  board_ = DemoBoard::create("PropMapTip" + std::to_string(id) + ".tmx");
  // Without a board the panel still appears, and play() returns at once.
  if (board_) addChild(board_, 1);
  setScale(0.1f);
  // The script's delays count from the end of the growth, since play() is the last step of this
  // sequence.
  runAction(Sequence::create(ScaleTo::create(kGrowIn, 1.f), CallFunc::create([this] { play(); })));
  return true;
}

void ShopPropGifLayer::play() {
  if (!board_) return;
  switch (id_) {
    case 1: showTipGif_MapBomb(); break;
    case 2: showTipGif_Mapcatalyst(); break;
    case 3: showTipGif_MapCrossPower(); break;
    case 4: showTipGif_MagicWind(); break;
    case 5: showTipGif_Hammer(); break;
    case 6: showTipGif_Gamecatalyst(); break;
    case 7: showTipGif_Collect(); break;
    default: break;
  }
}

// Pieces whose typeCode ends in 7, 8 or 9 are left out. The result is a list of cells as they
// stand now; later changes on the board do not alter it.
Cells ShopPropGifLayer::cellsOfKind(int kind) const {
  Cells out;
  for (int r = 0; r < board_->rows(); ++r)
    for (int c = 0; c < board_->cols(); ++c)
      if (PepperBox* p = board_->at(r, c); p && p->kind() == kind && p->typeCode % 10 <= 6) out.push_back({r, c});
  return out;
}

// Every cell given grows one grade at `at` seconds from now.
void ShopPropGifLayer::growCells(const Cells& cells, float at) {
  DemoBoard* b = board_;
  for (const auto& [r, c] : cells) {
    // Runs on the layer, not on the piece, because setGrade replaces the piece. The cell is looked
    // up when the time comes, so one emptied meanwhile is skipped, and the grade is the one it has
    // then. The captures are written r = r because structured bindings cannot be captured by plain
    // name before C++20.
    runAction(Sequence::create(DelayTime::create(at), CallFunc::create([b, r = r, c = c] {
                                 if (PepperBox* p = b->at(r, c)) b->setGrade(r, c, p->grade + 1);
                               })));
  }
}

// `at` goes in as the delay before the flight and comes out as the landing time: 0.2 becomes 0.7.
// Callers start their own sequence on the sprite with that delay; it runs beside the flight and
// takes over once the prop has landed.
void ShopPropGifLayer::bringPropTo(const char* picture, int row, int col, Node*& prop, float& at) {
  Sprite* s = boardSprite(picture);
  const Vec2 target = board_->point(row, col) + Vec2(20, 30);
  s->setPosition(target + Vec2(0, 260));
  board_->addChild(s, 20);
  s->runAction(Sequence::create(DelayTime::create(at), EaseOut::create(MoveTo::create(kFly, target), 2.f)));
  prop = s;
  at += kFly;
}

// Pulse of a piece, then the effect around it.
namespace {
// Lasts 0.3 s; each call builds a new action, so two can follow each other in one sequence.
FiniteTimeAction* pulse() { return Sequence::create(ScaleTo::create(0.15f, 1.3f), ScaleTo::create(0.15f, 1.f)); }
}  // namespace

// The bomb piece at (1, 1) pulses twice and bursts: its eight neighbours grow.
void ShopPropGifLayer::showTipGif_MapBomb() {
  PepperBox* bomb = board_->at(1, 1);
  if (!bomb) return;
  bomb->runAction(Sequence::create(DelayTime::create(0.2f), pulse(), pulse()));
  Sprite* ring = boardSprite("Circle_Eff1.png");
  ring->setPosition(board_->point(1, 1));
  ring->setScale(0.2f);
  ring->setVisible(false);
  board_->addChild(ring, 15);
  // The 0.8 s wait is the bomb's 0.2 s delay plus two pulses of 0.3 s. The ring spreads until 1.1
  // s, and the neighbours grow at 1.0 s, while it passes over them.
  ring->runAction(
      Sequence::create(DelayTime::create(0.8f), Show::create(), ScaleTo::create(0.3f, 2.4f), RemoveSelf::create()));
  // at() gives null outside the board and on cells without a recorded piece, so edges need no
  // check of their own.
  Cells around;
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc)
      if ((dr || dc) && board_->at(1 + dr, 1 + dc)) around.push_back({1 + dr, 1 + dc});
  growCells(around, 1.0f);
}

// The potions piece at (1, 1) swaps with the vegetable at (1, 2); every
// vegetable of that kind grows.
void ShopPropGifLayer::showTipGif_Mapcatalyst() {
  PepperBox* potions = board_->at(1, 1);
  PepperBox* partner = board_->at(1, 2);
  if (!potions || !partner) return;
  // Read before anything moves, because the callback below takes the partner off the record.
  const int kind = partner->kind();
  potions->runAction(Sequence::create(DelayTime::create(0.3f), MoveTo::create(0.24f, board_->point(1, 2)), pulse(),
                                      ScaleTo::create(0.2f, 0.f)));
  partner->runAction(Sequence::create(DelayTime::create(0.3f), MoveTo::create(0.24f, board_->point(1, 1))));
  DemoBoard* b = board_;
  // Both moves end at 0.3 + 0.24 = 0.54 s, so the record changes just after them. From then on
  // at() finds neither piece. The partner is removed at about 0.95 s, before the others grow at
  // 1.0 s.
  runAction(Sequence::create(DelayTime::create(0.55f), CallFunc::create([b] {
                               // the board's record follows the swap
                               PepperBox* p = b->take(1, 2);
                               PepperBox* q = b->take(1, 1);
                               if (p) p->runAction(Sequence::create(DelayTime::create(0.4f), RemoveSelf::create()));
                               (void)q;
                             })));
  // The partner's own cell is left out: it is used up by the swap and does not grow.
  Cells same;
  for (const auto& cell : cellsOfKind(kind))
    if (cell != std::make_pair(1, 2)) same.push_back(cell);
  growCells(same, 1.0f);
}

// The cross piece at (2, 1) pulses; its row and its column grow.
void ShopPropGifLayer::showTipGif_MapCrossPower() {
  PepperBox* cross = board_->at(2, 1);
  if (!cross) return;
  cross->runAction(Sequence::create(DelayTime::create(0.2f), pulse(), pulse()));
  // The crossing cell is skipped in both loops, so a 4 by 4 board gives 3 + 3 = 6 cells, none of
  // them twice.
  Cells line;
  for (int c = 0; c < board_->cols(); ++c)
    if (c != 1) line.push_back({2, c});
  for (int r = 0; r < board_->rows(); ++r)
    if (r != 2) line.push_back({r, 1});
  // Beams are drawn over empty cells too, so the cross looks whole; growCells skips those cells by
  // itself.
  for (const auto& [r, c] : line) {
    Sprite* beam = boardSprite("Edge_Eff1.png");
    beam->setPosition(board_->point(r, c));
    beam->setVisible(false);
    board_->addChild(beam, 15);
    beam->runAction(
        Sequence::create(DelayTime::create(0.8f), Show::create(), DelayTime::create(0.3f), RemoveSelf::create()));
  }
  growCells(line, 0.9f);
}

// The magic wand touches (2, 2): every vegetable of its kind grows.
void ShopPropGifLayer::showTipGif_MagicWind() {
  PepperBox* aim = board_->at(2, 2);
  if (!aim) return;
  Node* wand = nullptr;
  float at = 0.2f;
  bringPropTo("btn_wand.png", 2, 2, wand, at);
  // Must come after bringPropTo, which has moved `at` to 0.7. The two turns take 0.3 s, so the
  // vegetables grow at 1.0 s, just as the wand is upright again.
  wand->runAction(Sequence::create(DelayTime::create(at), RotateTo::create(0.15f, -25.f), RotateTo::create(0.15f, 0.f),
                                   FadeOut::create(0.3f), RemoveSelf::create()));
  growCells(cellsOfKind(aim->kind()), at + 0.3f);
}

// The hammer strikes (2, 1): the vegetable breaks and the column above falls
// one cell.
void ShopPropGifLayer::showTipGif_Hammer() {
  if (!board_->at(2, 1)) return;
  Node* hammer = nullptr;
  float at = 0.2f;
  bringPropTo("btn_hammer.png", 2, 1, hammer, at);
  hammer->runAction(Sequence::create(DelayTime::create(at), RotateTo::create(0.12f, -40.f),
                                     RotateTo::create(0.1f, 10.f), FadeOut::create(0.3f), RemoveSelf::create()));
  DemoBoard* b = board_;
  // The back swing of 0.12 s and the blow of 0.1 s make 0.22 s, so the hit falls at 0.92 s.
  const float strike = at + 0.22f;
  runAction(Sequence::create(DelayTime::create(strike), CallFunc::create([b] {
                               // Taken off the record before it is removed, so the board does not
                               // keep a pointer to a piece that is gone.
                               if (PepperBox* hit = b->take(2, 1))
                                 hit->runAction(Sequence::create(ScaleTo::create(0.2f, 0.f), RemoveSelf::create()));
                               // the column above falls one cell
                               for (int r = 3; r < b->rows(); ++r)
                                 if (PepperBox* p = b->take(r, 1)) {
                                   // The fall waits 0.2 s, the time the struck vegetable needs to
                                   // shrink to nothing.
                                   p->runAction(
                                       Sequence::create(DelayTime::create(0.2f),
                                                        EaseIn::create(MoveTo::create(0.2f, b->point(r - 1, 1)), 2.f)));
                                 }
                             })));
}

// The fire torch touches (1, 2): that vegetable jumps to the sixth grade.
void ShopPropGifLayer::showTipGif_Gamecatalyst() {
  if (!board_->at(1, 2)) return;
  Node* torch = nullptr;
  float at = 0.2f;
  bringPropTo("btn_torch.png", 1, 2, torch, at);
  // The torch stays until 1.0 s and then fades; the vegetable changes at 0.9 s, while the torch is
  // still fully visible.
  torch->runAction(Sequence::create(DelayTime::create(at + 0.3f), FadeOut::create(0.3f), RemoveSelf::create()));
  DemoBoard* b = board_;
  runAction(Sequence::create(DelayTime::create(at + 0.2f), CallFunc::create([b] { b->setGrade(1, 2, 6); })));
}

// The glass jar takes (2, 2): every vegetable of its kind flies into the jar.
void ShopPropGifLayer::showTipGif_Collect() {
  PepperBox* aim = board_->at(2, 2);
  if (!aim) return;
  Node* jar = nullptr;
  float at = 0.2f;
  bringPropTo("btn_jar.png", 2, 2, jar, at);
  // The same offset as in bringPropTo; if one changes, the other must, or the vegetables miss the
  // jar.
  const Vec2 jarAt = board_->point(2, 2) + Vec2(20, 30);
  DemoBoard* b = board_;
  for (const auto& [r, c] : cellsOfKind(aim->kind())) {
    // Not null: the cells were collected in this same call and nothing has changed the board
    // since.
    PepperBox* p = b->at(r, c);
    p->runAction(Sequence::create(DelayTime::create(at + 0.2f),
                                  Spawn::create(MoveTo::create(0.35f, jarAt), ScaleTo::create(0.35f, 0.2f)),
                                  RemoveSelf::create()));
  }
  // The flights run from 0.9 to 1.25 s, so the jar swells at 1.3 s, once the last vegetable is in.
  jar->runAction(Sequence::create(DelayTime::create(at + 0.6f), ScaleTo::create(0.12f, 1.25f),
                                  ScaleTo::create(0.12f, 1.f), FadeOut::create(0.4f), RemoveSelf::create()));
}
