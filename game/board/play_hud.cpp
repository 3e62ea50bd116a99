// The play field's heads-up display (background, bands, the two top panels
// with level, gold, score, score ring and stars, the tool-bar band, the aiming
// overlays, the moves counter) and its hooks into the play screen: the back
// key, the per-frame refresh and the hand-over of a won level.
#include <algorithm>
#include <string>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/sprite.h"
#include "engine/fx/armature.h"
#include "engine/res/label.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/progress_timer.h"
#include "engine/ui/widget.h"
#include "game/app/audio_system.h"
#include "game/board/game_scene.h"
#include "game/board/kernel_game.h"
#include "game/board/play_tags.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/shop_layer.h"

using namespace engine;

namespace {

constexpr float kDesignWidth = 800.f;
constexpr float kDesignHeight = 1280.f;
constexpr float kToolBandWidth = 1200.f;  // the band's picture; wider screens stretch it
constexpr float kMovesScale = 1.2f;
constexpr float kMovesPulse = 1.4f;
constexpr float kMovesPulseSeconds = 0.2f;
constexpr float kLevelNumberLeft = 84.f;  // past "LEVEL" on its 200-point backing
constexpr float kLevelNumberMargin = 14.f;
constexpr float kScoreRingStart = 12.5f;  // percent shown before any score
constexpr int kShopZ = 10000;
constexpr int kAimZ = 998;
constexpr int kMovesZ = 10;
constexpr int kStarZ = 2;
constexpr int kScoreZ = 2;

// A sprite anchored at its bottom centre.
Sprite* bottomCentred(const char* picture, float x, float y) {
  Sprite* s = Sprite::create(picture);
  s->setAnchorPoint(Vec2(0.5f, 0.f));
  s->setPosition(x, y);
  return s;
}

// Replaces `node` (a picture of a layout) by a radial progress display of
// the same picture in the same place.
ui::ProgressTimer* turnIntoRing(Node* node) {
  auto* picture = dynamic_cast<Sprite*>(node);
  if (!picture || !picture->getParent()) return nullptr;
  auto* ring = ui::ProgressTimer::create(Sprite::createWithSpriteFrame(picture->getSpriteFrame()));
  ring->setType(ui::ProgressTimer::Type::Radial);
  ring->setReverseDirection(true);
  ring->setPercentage(kScoreRingStart);
  ring->setAnchorPoint(picture->getAnchorPoint());
  ring->setPosition(picture->getPosition());
  ring->setScale(picture->getScaleX(), picture->getScaleY());
  ring->setRotation(picture->getRotation());
  ring->setName(picture->getName());
  Node* parent = picture->getParent();
  const int z = picture->getLocalZOrder();
  parent->removeChild(picture);
  parent->addChild(ring, z);
  return ring;
}

}  // namespace

void KernelGame::initUi() {
  const Size visible = Director::getInstance()->getVisibleSize();
  const float w = visible.width, h = visible.height;

  hud.background = bottomCentred("init_bg.png", w / 2, 0);
  // Wider screens stretch it by the width; taller ones (fixed-width phones)
  // by the height, so no band of the window is left bare.
  hud.background->setScale(std::max(w / kDesignWidth, h / kDesignHeight));
  addChild(hud.background, 0);

  hud.topBand = Sprite::create("img04.png");
  hud.topBand->setPosition(w / 2, h - hud.topBand->getContentSize().height / 2);
  // On a screen wider than the canvas it reaches from edge to edge, so the
  // heads-up panels at the sides hang from it as they do on the canvas.
  if (w > kDesignWidth) hud.topBand->setScaleX(w / kDesignWidth);
  addChild(hud.topBand, 0);

  hud.rightTopPanel = ui::loadLayout("csb/KG_right_top.csb");
  hud.rightTopPanel->setPosition(w - 155, h - 375);
  addChild(hud.rightTopPanel, 0);

  const Node* scoreBack = ui::findNode(hud.rightTopPanel, "score_bg");
  const float scoreBackHeight = scoreBack ? scoreBack->getContentSize().height : 0.f;
  hud.scoreLabel = Label::createWithBMFont("fonts/shop2.fnt", std::to_string(Game_Score));
  hud.scoreLabel->setName("scoreLabel");
  hud.scoreLabel->setPosition(hud.rightTopPanel->getPositionX() - 10,
                              hud.rightTopPanel->getPositionY() + scoreBackHeight - 92);
  addChild(hud.scoreLabel, kScoreZ);

  hud.toolBand = bottomCentred("img03.png", w / 2, 0);
  // Stretched across a screen wider than its picture, but not taller: its
  // height is the band the board stands on, and a taller one would reach
  // into the board's bottom row.
  if (w > kToolBandWidth) hud.toolBand->setScaleX(w / kToolBandWidth);
  addChild(hud.toolBand, 1);

  hud.aimOverlayDown = bottomCentred("propPoint_bg.png", w / 2, 0);
  hud.aimOverlayDown->setVisible(false);
  addChild(hud.aimOverlayDown, kAimZ);
  hud.aimOverlayUp = bottomCentred("propPoint_bg_up.png", w / 2, h);
  hud.aimOverlayUp->setVisible(false);
  addChild(hud.aimOverlayUp, kAimZ);

  hud.movesCaption = Sprite::create("imgs/txt_kgMOVE.png");
  hud.movesCaption->setPosition(70, h - 30);
  addChild(hud.movesCaption, kMovesZ);
  hud.movesLabel = Label::createWithBMFont("fonts/shop2.fnt", std::to_string(Game_Moves));
  hud.movesLabel->setName("movesLabel");
  hud.movesLabel->setScale(kMovesScale);
  hud.movesLabel->setPosition(70, h - 30 - 35);
  addChild(hud.movesLabel, kMovesZ);
}

void KernelGame::initLeftTop() {
  const Size visible = Director::getInstance()->getVisibleSize();
  auto* panel = ui::loadLayout("csb/KG_left_top.csb");
  hud.leftTopPanel = panel;
  panel->setPosition(125, visible.height - 375);
  addChild(panel, 0);
  panel->timeline().play(0, 150, true);

  // The labels always join the tree (on their backing when the layout has
  // it, else on the panel), so the per-frame update never reads a freed one.
  hud.levelLabel = Label::createWithBMFont("fonts/Scorefont3.fnt", std::to_string(curr_Level));
  hud.levelLabel->setName("levelLabel");
  if (Node* levelBack = ui::findNode(panel, "level_bg")) {
    const Size size = levelBack->getContentSize();
    // Beside the "LEVEL" caption (the backing's left part), never over it:
    // the number starts after the caption and shrinks to the room left.
    hud.levelLabel->setAnchorPoint(Vec2(0.f, 0.5f));
    hud.levelLabel->setPosition(kLevelNumberLeft, size.height / 2 - 5);
    const float room = size.width - kLevelNumberLeft - kLevelNumberMargin;
    const float wide = hud.levelLabel->getContentSize().width;
    if (wide > room) hud.levelLabel->setScale(room / wide);
    levelBack->addChild(hud.levelLabel);
  } else {
    panel->addChild(hud.levelLabel);
  }

  hud.goldShown = GoldPropSystem::getInstance()->goldCount;
  hud.goldLabel = Label::createWithBMFont("fonts/shop2.fnt", std::to_string(hud.goldShown));
  hud.goldLabel->setName("goldLabel");
  if (Node* goldBack = ui::findNode(panel, "gold_bg")) {
    hud.goldLabel->setPosition(90, goldBack->getContentSize().height / 2);
    goldBack->addChild(hud.goldLabel);
  } else {
    panel->addChild(hud.goldLabel);
  }

  if (auto* goldAdd = ui::findNode<ui::Widget>(panel, "gold_addBtn")) {
    goldAdd->setTouchEnabled(true);
    goldAdd->addTouchEventListener([this](ui::Widget*, ui::Widget::TouchEventType type) {
      if (type != ui::Widget::TouchEventType::Ended) return;
      AudioSystem::PlaySound_BtnClick();
      if (screen.show) screen.show(ShopLayer::create(), kShopZ);
    });
  }

  hud.scoreRing = turnIntoRing(ui::findNode(panel, "move_bg2"));

  for (int i = 0; i < 3; ++i) {
    hud.starMarks[i] = ui::findNode(panel, "star" + std::to_string(i + 1));
    if (!hud.starMarks[i]) continue;
    hud.starMarks[i]->setTag(playTags::kStarMark);
    if (Node* parent = hud.starMarks[i]->getParent()) parent->reorderChild(hud.starMarks[i], kStarZ);
  }
}

void KernelGame::RefreshMoveLab() {
  if (!hud.movesLabel) return;
  hud.movesLabel->setString(std::to_string(Game_Moves));
  if (levelRunning) {
    if (Game_Moves == 5)
      ShowLeft5Moves();
    else if (Game_Moves <= 4)
      RemoveLeft5Moves();
  }
  hud.movesLabel->stopAllActionsByTag(playTags::kMovesPulse);
  Action* pulse = Sequence::create(ScaleTo::create(kMovesPulseSeconds, kMovesPulse),
                                   ScaleTo::create(kMovesPulseSeconds, kMovesScale));
  pulse->setTag(playTags::kMovesPulse);
  hud.movesLabel->runAction(pulse);
}

void KernelGame::update(float) {
  refreshToolBar();
  // Spelt again only when the gold moved (only this frame step sets the text).
  const int gold = GoldPropSystem::getInstance()->goldCount;
  if (hud.goldLabel && gold != hud.goldShown) {
    hud.goldShown = gold;
    hud.goldLabel->setString(std::to_string(gold));
  }
  Node* const characters[2] = {good_person, bad_person};
  for (int i = 0; i < 2; ++i) {
    // The type is looked at once per character node, not every frame.
    if (characters[i] != hud.characterSeen[i]) {
      hud.characterSeen[i] = characters[i];
      hud.characterArmature[i] = dynamic_cast<Armature*>(characters[i]);
    }
    Armature* armature = hud.characterArmature[i];
    if (armature && !armature->isPlaying()) armature->playWithIndex(0, 1);
  }
}

void KernelGame::initBackKey() {
  auto* keys = EventListenerKeyboard::create();
  keys->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void KernelGame::onKeyReleased(KeyCode key, Event*) {
  if (key != KeyCode::Back) return;
  // An armed tool is put down first; the next press opens the menu.
  if (GameScene::m_tool_index >= 0) {
    putToolDown();
    return;
  }
  if (screen.backKey) screen.backKey();
}

void KernelGame::startBonusHandOver() {
  if (screen.bonusHandOver) screen.bonusHandOver();
}
