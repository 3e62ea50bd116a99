/*
 * Shows a tip panel with a caption chosen by mode and a play button that passes the press on to
 * the play field. For a single mode the panel also carries a small board on which a looping
 * demonstration runs. Each round starts its sprites and timed actions at once and returns its
 * length, from which the loop gets its period. The board is rebuilt between rounds, because a
 * round lowers the grades it needs to begin with.
 */
#include "game/tutorial/show_tip_map_layer.h"

#include <string>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/nine_slice_sprite.h"
#include "game/app/audio_system.h"
#include "game/board/board_effects.h"
#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
#include "game/progress/dialog_parts.h"
#include "game/tutorial/demo_board.h"

using namespace engine;

// Shared by all tip layers and not owned by them; it has to be compared with the current field
// before use.
KernelGame* ShowTipMapLayer::kernelGame_delegate = nullptr;

namespace {
constexpr int kThiefMode = 180;
constexpr int kThiefRow = 2;        // the row the paw crosses on the demonstration board
constexpr float kPawStep = 0.4f;    // seconds a cell
constexpr float kRoundPause = 3.f;  // seconds between rounds
}  // namespace

ShowTipMapLayer* ShowTipMapLayer::create(int mode) {
  auto* layer = new ShowTipMapLayer();
  if (!layer->initWithMode(mode)) {
    layer->release();
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool ShowTipMapLayer::initWithMode(int mode) {
  if (!Layer::init()) return false;
  mode_ = mode;
  setDialog(true);
  const Size vis = Director::getInstance()->getVisibleSize();
  auto* panel = ui::NineSliceSprite::create("show_bg.png");
  panel->setContentSize(Size(576, 493));
  panel->setAnchorPoint(Vec2(0.5f, 0.5f));
  panel->setPosition(Vec2(vis.width / 2, vis.height / 2 + 180));
  addChild(panel, 1);
  panel_ = panel;
  const Size ps = panel->getContentSize();
  Sprite* cat = boardSprite("HelpLayer/help_mao.png");
  cat->setScale(0.8f);
  cat->setPosition(Vec2(ps.width, 0));
  panel->addChild(cat, 5);
  Sprite* caption = boardSprite("imgs/cat_txt" + std::to_string(mode) + ".png");
  caption->setPosition(Vec2(ps.width / 2, ps.height - 80));
  panel->addChild(caption, 2);

  auto* play = ui::Button::create("HelpLayer/help_btnPlayup.png", "HelpLayer/help_btnPlaydown.png");
  play->setName("tip_play");
  play->setPosition(Vec2(vis.width / 2, vis.height / 2 - 246));
  play->addTouchEventListener([this](ui::Widget* sender, ui::Widget::TouchEventType t) {
    if (t == ui::Widget::TouchEventType::Ended) menuPlayCallBack(sender);
  });
  addChild(play, 10);
  // The back key does the same as the play button, so the tip cannot be left without telling the
  // field.
  onBackKey(this, [this, play] { menuPlayCallBack(play); });

  if (mode != kThiefMode) return true;  // the other tip groups show the panel alone
  board_ = DemoBoard::create("GameMapTip" + std::to_string(mode) + ".tmx");
  if (!board_) return true;
  board_->setPosition(Vec2(ps.width / 2, ps.height / 2 - 40));
  panel->addChild(board_, 3);
  // Plays the first round at once. On a board five cells wide the round lasts 0.4 * 6 + 0.5 = 2.9
  // s, so the next one begins after 5.9 s. The period is computed once, which holds because a
  // rebuild does not change the board's size.
  const float round = showActionMode180() + kRoundPause;
  // Runs on the board, so the loop belongs to the node it changes.
  board_->runAction(RepeatForever::create(Sequence::create(DelayTime::create(round), CallFunc::create([this] {
                                                             // Must come before the new round: the struck
                                                             // vegetables are at grade 1 by now, and without
                                                             // fresh ones no meteor would fall.
                                                             board_->rebuild();
                                                             showActionMode180();
                                                           }))));
  return true;
}

void ShowTipMapLayer::menuPlayCallBack(Node* pressed) {
  AudioSystem::PlaySound_BtnClick();
  // The play field may have gone (the player left the level) while the board stood.
  KernelGame* field = kernelGame_delegate;
  // Only the two pointers are compared before the call, so a field that is no longer the current
  // one is not touched.
  if (field && field == KernelGame::MyKernelGame) field->menuTipPlayCallBack(pressed);
}

// The paw crosses the thief's row, marking each cell; then meteors strike the
// marked vegetables above grade 1, which fall back to grade 1.
float ShowTipMapLayer::showActionMode180() {
  DemoBoard* b = board_;
  // A board of two rows uses row 1. With no rows this gives -1, and the round ends at once with
  // length 0.
  const int row = std::min(kThiefRow, b->rows() - 1);
  if (row < 0 || b->cols() == 0) return 0.f;
  Sprite* paw = boardSprite("imgs/cat_paw1.png");
  paw->runAction(frameAnimation("imgs/cat_paw%d.png", 1, 3, 0.2f, true));
  // The paw starts one cell left of the board and ends one cell right of it, so it crosses cols +
  // 1 cells, as `cross` counts.
  const Vec2 start = b->point(row, 0) - Vec2(DemoBoard::kCell, 0);
  const Vec2 end = b->point(row, b->cols() - 1) + Vec2(DemoBoard::kCell, 0);
  paw->setPosition(start);
  b->addChild(paw, 20);
  const float cross = kPawStep * (b->cols() + 1);
  paw->runAction(Sequence::create(MoveTo::create(cross, end), RemoveSelf::create()));
  for (int c = 0; c < b->cols(); ++c) {
    Sprite* mark = boardSprite("imgs/hhhhh.png");
    mark->setPosition(b->point(row, c));
    mark->setVisible(false);
    b->addChild(mark, 10);
    // The paw reaches column c after c + 1 steps, so column 0 is marked at 0.4 s. The second delay
    // makes up the difference, and all marks vanish together at cross + 0.5.
    const float markAt = kPawStep * (c + 1);
    mark->runAction(Sequence::create(DelayTime::create(markAt), Show::create(),
                                     DelayTime::create(cross - markAt + 0.5f), RemoveSelf::create()));
    PepperBox* p = b->at(row, c);
    // The grade is read as the round starts; empty cells and grade 1 get a mark but no meteor.
    if (!p || p->grade <= 1) continue;
    Sprite* meteor = boardSprite("Moteor_Eff1.png");
    meteor->setPosition(b->point(row, c));
    meteor->setVisible(false);
    b->addChild(meteor, 15);
    // Each meteor waits until the paw has crossed the whole row. The grade drops before
    // RemoveSelf, which has to stay last because it takes the node running this sequence off the
    // board.
    meteor->runAction(
        Sequence::create(DelayTime::create(cross), Show::create(), frameAnimate("Moteor_Eff%d.png", 1, 5, 0.08f),
                         CallFunc::create([b, row, c] { b->setGrade(row, c, 1); }), RemoveSelf::create()));
  }
  return cross + 0.5f;
}
