// The thief: her paw over the row she robs next, her turn after every move
// (the steal of grown vegetables), dizziness from big effects, and the panel
// that drives her away for the rest of the level.
#include <algorithm>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/fx/armature.h"
#include "engine/ui/button.h"
#include "game/app/audio_system.h"
#include "game/board/board_effects.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/save_keys.h"
#include "game/progress/settings.h"
#include "game/progress/shop_layer.h"
#include "game/progress/swallow_layer.h"
#include "game/rules/character_armatures.h"
#include "game/rules/rule_events.h"

using namespace engine;

bool ThiefParts::goingUp = true;

namespace {

constexpr int kPawZ = 121;
constexpr int kMarkerZ = 1;
constexpr int kPanelZ = 100;
constexpr float kPanelX = ThiefParts::kPanelX;
constexpr float kPanelShownY = ThiefParts::kPanelShownY;
constexpr float kPanelHiddenY = ThiefParts::kPanelHiddenY;
constexpr int kPushAnimationTag = 7302;
constexpr int kPawMoveTag = 7303;  // the paw's move to her next row after a turn

Armature* asArmature(Node* n) { return dynamic_cast<Armature*>(n); }

}  // namespace

// ---- the paw and the row markers ----

namespace {

// A marker on every cell of the row whose obstacle, if any, is above 60 (so
// not on holes); the set-up names the picture by its file, later turns by its frame.
void putRowMarkers(KernelGame* field, int row, const char* picture = "hhhhh.png") {
  for (int c = 0; c < KernelGame::Col_InMap; ++c) {
    ObstacleBox* o = KernelGame::getObstacleItem(row, c);
    if (o && o->code <= 60) continue;
    Sprite* mark = boardSprite(picture);
    mark->setPosition(field->getPoint(row, c));
    mark->setOpacity(150);
    field->addChild(mark, kMarkerZ, c + ThiefParts::kMarkerTagBase);
  }
}

}  // namespace

void KernelGame::initWitchPieces() {
  thiefRow = std::clamp(thiefRow, 0, std::max(0, Row_InMap - 1));
  if (!thief.paw) {
    const float w = Director::getInstance()->getVisibleSize().width;
    Sprite* paw = boardSprite("imgs/cat_paw1.png");
    paw->runAction(frameAnimation("imgs/cat_paw%d.png", 1, 3, 0.2f, true));
    paw->setPosition(w - paw->getContentSize().width / 2, getPoint(thiefRow, 0).y);
    addChild(paw, kPawZ, ThiefParts::kPawTag);
    thief.paw = paw;
  }
  thief.paw->setVisible(true);
  putRowMarkers(this, thiefRow, "imgs/hhhhh.png");
}

namespace {

// Markers carry their column only: every marker of any row goes.
void removeRowMarkers(KernelGame* field) {
  for (int c = 0; c < KernelGame::kGrid; ++c)
    while (field->getChildByTag(c + ThiefParts::kMarkerTagBase))
      field->removeChildByTag(c + ThiefParts::kMarkerTagBase);
}

}  // namespace

// ---- the drive-away panel ----

void KernelGame::initWitchButtons() {
  if (!Witch_show) return;
  auto* panel = ui::Button::create("imgs/cat_cleanBg.png");
  panel->setName("thief_panel");
  const Size size = panel->getContentSize();
  auto* clean = ui::Button::create("imgs/cat_cleanBtn.png");
  clean->setName("thief_drive_away");
  clean->setPosition(size.width / 2, 0);
  panel->addChild(clean, kPanelZ);
  auto* lockPaw = ui::Button::create("imgs/cat_lockpaw.png");
  lockPaw->setName("thief_lockpaw");
  lockPaw->setPosition(size.width / 2, size.height / 2);
  lockPaw->setScale(0.9f);
  lockPaw->setVisible(false);
  panel->addChild(lockPaw);
  for (ui::Button* b : {panel, clean, lockPaw})
    b->addTouchEventListener([this](ui::Widget*, ui::Widget::TouchEventType t) {
      if (t == ui::Widget::TouchEventType::Ended) onClickQuXiaoKuangButton();
    });
  panel->setPosition(kPanelX, kPanelHiddenY);
  addChild(panel, kPanelZ, ThiefParts::kPanelTag);
  thief.panel = panel;
  thief.lockPaw = lockPaw;

  WeakRef<Node> weakPanel(panel);
  after(delayTime, [this, weakPanel] {
    Node* p = weakPanel.get();
    if (!p) return;
    AudioSystem::PlaySound_InterFace();
    p->runAction(Sequence::create(EaseElasticOut::create(MoveTo::create(1.f, Vec2(kPanelX, kPanelShownY))),
                                  CallFunc::create([this, p] {
                                    // The lock-paw fades in over the panel, then the real button takes its place.
                                    Sprite* ghost = boardSprite("imgs/cat_lockpaw.png");
                                    ghost->setPosition(thief.lockPaw->getPosition());
                                    ghost->setScale(thief.lockPaw->getScale());
                                    ghost->setOpacity(0);
                                    p->addChild(ghost);
                                    ghost->runAction(Sequence::create(FadeIn::create(0.5f), CallFunc::create([this] {
                                                                        if (thief.lockPaw)
                                                                          thief.lockPaw->setVisible(true);
                                                                      }),
                                                                      RemoveSelf::create()));
                                  })));
  });
}

// ---- after a move: she wakes from dizziness and watches her row again ----

void KernelGame::witchGetReady(bool afterCatalyst) {
  if (!thief.paw || thief.paw->isVisible()) return;
  thief.paw->setPositionY(getPoint(thiefRow, 0).y);  // her row, also if dizziness cut her paw's move short
  if (!afterCatalyst) {
    thief.paw->setVisible(true);
    if (thief.panel) thief.panel->runAction(MoveTo::create(0.5f, Vec2(kPanelX, kPanelShownY)));
    putRowMarkers(this, thiefRow);
  } else {
    putRowMarkers(this, thiefRow);
    thief.paw->setVisible(true);
  }
}

// ---- her turn ----

void KernelGame::ShowWitchAction() {
  const Size vis = Director::getInstance()->getVisibleSize();
  thiefRow = std::clamp(thiefRow, 0, std::max(0, Row_InMap - 1));
  while (havePepperBox(thiefRow) && thiefRow < Row_InMap - 1) ++thiefRow;
  if (!thief.paw) initWitchPieces();
  if (Armature* cat = asArmature(bad_person)) cat->playWithIndex(1, 0);
  if (!thief.paw->isVisible()) putRowMarkers(this, thiefRow);

  // The steal: grown vegetables free of obstacles, from the last column to the first.
  const int row = thiefRow;
  float t = 0.f, lastEmptied = 0.f;
  int stolen = 0;
  for (int c = Col_InMap - 1; c >= 0; --c) {
    t += 0.04f;
    PepperBox* v = getPepperItem(row, c);
    if (!v || v->grade < 2 || v->isTools() || getObstacleItem(row, c)) continue;
    ++stolen;
    Sprite* flash = Sprite::create();
    flash->setPosition(v->getPosition());
    flash->setVisible(false);
    addChild(flash, 4);
    flash->runAction(Sequence::create(DelayTime::create(t), Show::create(),
                                      frameAnimate("Moteor_Eff%d.png", 1, 5, 0.08f), RemoveSelf::create()));
    reorderChild(v, v->getLocalZOrder() + 100);
    lastEmptied = t + 0.16f;
    Ref<PepperBox> keep(v);
    v->runAction(
        Sequence::create(DelayTime::create(t + 0.16f), CallFunc::create([keep, row, c] {
                           if (KernelGame::getPepperItem(row, c) == keep.get())
                             PepperBox_Arr[cellIndex(row, c)] = nullptr;
                           AudioSystem::PlaySound_toubaoshi();
                           ruleEvent("steal", {{"row", row}, {"col", c}, {"type", keep->typeCode}});
                         }),
                         Spawn::create(Sequence::create(ScaleTo::create(0.2f, 1.5f), ScaleTo::create(0.3f, 0.6f)),
                                       JumpBy::create(0.5f, Vec2(100, -50), 120, 1)),
                         RemoveSelf::create()));
  }

  // The pushing hand; the refill waits for the last stolen cell to be emptied,
  // so that on a wide board no cell is left for a refill that has already run.
  Armature* hand = createArmature("tuishou");
  hand->setPosition(vis.width / 2 + 65, getPoint(row, 0).y);
  hand->setScaleY(0.9f);
  addChild(hand, kPawZ);
  hand->setSpeedScale(2.f);
  hand->playWithIndex(0, 0);
  hand->runAction(Sequence::create(DelayTime::create(0.6f), RemoveSelf::create()));
  Action* refill = Sequence::create(DelayTime::create(std::max(0.6f, lastEmptied + 0.01f)), CallFunc::create([this] {
                                      ++thiefCountdown;
                                      FillPepper();
                                    }));
  refill->setTag(kPushAnimationTag);
  runAction(refill);

  AudioSystem::PlaySound_WitchStonePepper();

  // Her next row: on in her direction to a row with a vegetable, turning at
  // the top and the bottom without moving (so she robs those rows twice).
  int next = row;
  bool found = false;
  for (int tries = 0; tries < 2 * Row_InMap + 2 && !found; ++tries) {
    if (ThiefParts::goingUp) {
      if (next + 1 >= Row_InMap)
        ThiefParts::goingUp = false;
      else
        ++next;
    } else {
      if (next - 1 < 0)
        ThiefParts::goingUp = true;
      else
        --next;
    }
    found = !havePepperBox(next);
  }
  thiefRow = found ? next : row;
  ruleEvent("thief", {{"row", row}, {"stolen", stolen}, {"next", thiefRow}});

  Sprite* paw = thief.paw;
  paw->setVisible(false);
  const float pawX = paw->getPositionX(), nextY = getPoint(thiefRow, 0).y;
  const int nextRow = thiefRow;
  Action* pawMove = Sequence::create(DelayTime::create(0.6f), CallFunc::create([this, paw] {
                                       paw->setVisible(true);
                                       removeRowMarkers(this);
                                     }),
                                     MoveTo::create(0.3f, Vec2(pawX, nextY)),
                                     CallFunc::create([this, nextRow] { putRowMarkers(this, nextRow); }));
  pawMove->setTag(kPawMoveTag);
  paw->runAction(pawMove);
}

// ---- dizziness ----

namespace {

// The dizzy thief in the middle of the screen for a second, over a layer that takes every touch.
void showDizzyThief(KernelGame* field) {
  const Size vis = Director::getInstance()->getVisibleSize();
  Node* screen = field->getParent() ? field->getParent() : field;
  Node* blocker = SwallowLayer::create();
  screen->addChild(blocker, 1000);
  Armature* cat = createArmature("huaijuese");
  cat->setPosition(vis.width / 2, vis.height / 2 - 100);
  cat->setScale(1.5f);
  blocker->addChild(cat);
  cat->playWithIndex(3, 1);
  ++field->thief.blockers;
  WeakRef<KernelGame> weakField(field);
  blocker->runAction(Sequence::create(DelayTime::create(1.f), CallFunc::create([weakField] {
                                        if (KernelGame* f = weakField.get()) --f->thief.blockers;
                                      }),
                                      RemoveSelf::create()));
  AudioSystem::PlaySound_WitchWake();
}

}  // namespace

void KernelGame::WitchGiddy(int n) {
  if (thiefCountdown > ThiefParts::kDrivenAway) return;
  if (Armature* cat = asArmature(bad_person)) cat->playWithIndex(3, 1);
  thiefCountdown += n;
  ++thief.dizzyCount;
  if (thief.paw) {
    if (thief.panel && thief.paw->isVisible()) {
      thief.panel->stopAllActions();
      thief.panel->runAction(MoveTo::create(0.5f, Vec2(235, kPanelHiddenY)));
    }
    // A paw still on its way from her last turn stays hidden: she is dizzy now.
    thief.paw->stopAllActionsByTag(kPawMoveTag);
    thief.paw->setVisible(false);
    removeRowMarkers(this);
  }
  showDizzyThief(this);
  ruleEvent("thief_dizzy", {{"moves", n}, {"countdown", thiefCountdown}, {"times", thief.dizzyCount}});
}

// ---- driving her away ----

void KernelGame::onClickQuXiaoKuangButton() {
  AudioSystem::PlaySound_BtnClick();
  const bool firstFree = readSetting(SaveKey::IsOneQuXiao);
  GoldPropSystem* inventory = GoldPropSystem::getInstance();
  if (inventory->goldCount > 99 || firstFree) {
    doTool_SpecialKiller();
  } else {
    Node* screen = getParent();
    Node* host = screen && screen->getParent() ? screen->getParent() : (screen ? screen : this);
    ShopLayer* shop = ShopLayer::create();
    host->addChild(shop, 10000);
    shop->getShopGold();
    ruleEvent("thief_away", {{"away", 0}, {"gold", inventory->goldCount}});
  }
  if (firstFree && curr_Level == 19) writeSetting(SaveKey::IsOneQuXiao, false);
}

void KernelGame::doTool_SpecialKiller() {
  if (thiefCountdown > ThiefParts::kDrivenAway) return;
  removeChildByTag(ThiefParts::kPanelTag);
  thief.panel = nullptr;
  thief.lockPaw = nullptr;
  Witch_show = false;
  thiefCountdown += 999999;
  ruleEvent("thief_away", {{"away", 1}, {"gold", GoldPropSystem::getInstance()->goldCount}});

  Node* blocker = SwallowLayer::create();
  addChild(blocker, 999);
  ++thief.blockers;

  Sprite* gem = boardSprite("baoshi_bao_1.png");
  gem->setPosition(thief.paw ? thief.paw->getPosition() : getPoint(thiefRow, Col_InMap - 1));
  addChild(gem, 9999);
  after(0.3f, [this] {
    if (!thief.paw) return;
    if (thief.paw->isVisible()) removeRowMarkers(this);
    thief.paw->removeFromParent();
    thief.paw = nullptr;
  });
  const Vec2 landing = (bad_person ? bad_person->getPosition() : gem->getPosition()) + Vec2(30, 100);
  WeakRef<Node> weakBlocker(blocker);
  gem->runAction(Sequence::create(frameAnimate("baoshi_bao_%d.png", 1, 8, 0.1f), JumpTo::create(1.f, landing, -200, 1),
                                  frameAnimate("ren_bao_%d.png", 1, 3, 0.1f), CallFunc::create([this, weakBlocker] {
                                    if (Node* b = weakBlocker.get()) b->removeFromParent();
                                    --thief.blockers;
                                    if (Armature* cat = asArmature(bad_person)) cat->playWithIndex(3, 1);
                                    showDizzyThief(this);
                                  }),
                                  RemoveSelf::create()));
}
