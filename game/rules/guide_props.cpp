// The prop guides (levels 11, 12, 15, 17), the booster explanations (21 to
// 23), the level-18 thief guide with its demonstration board, and the board
// exchange of level 13.
#include <string>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/random.h"
#include "engine/core/sprite.h"
#include "engine/res/tmx.h"
#include "engine/ui/button.h"
#include "game/board/board_effects.h"
#include "game/board/kernel_game.h"
#include "game/board/map_object.h"
#include "game/board/pepper_box.h"
#include "game/board/piece_codes.h"
#include "game/progress/save_keys.h"
#include "game/progress/settings.h"
#include "game/rules/thief_parts.h"
#include "game/tutorial/show_tip_map_layer.h"

using namespace engine;
using guide::Role;

namespace {

constexpr int kGuidedToolZ = 200;
constexpr int kGuidedBaseZ = 199;

Size visible() { return Director::getInstance()->getVisibleSize(); }

// The tool-bar slot a prop-guide level teaches, else -1.
int guidedSlot(int level) {
  switch (level) {
    case 11: return 0;  // hammer
    case 12: return 1;  // magic wand
    case 15: return 2;  // glass jar
    case 17: return 3;  // fire torch
    default: return -1;
  }
}

const char* newPropText(int slot) {
  static const char* const kTexts[4] = {"New items for you \n- 3 hammers.", "New items for you \n- 3 magic wands!",
                                        "New items for you \n- 3 glass jars.", "New items for you \n- 3 fire torches."};
  return kTexts[slot];
}

}  // namespace

// ---- prop guides ----

void KernelGame::ShowPropTipNew(int) {
  const int slot = guidedSlot(curr_Level);
  auto* button = slot < 0 ? nullptr : dynamic_cast<ui::Button*>(tools_Arr[slot]);
  Node* layer = getChildByTag(guide::kLayerTag);
  // A guide can only point at a tool the player can pick up: with none left
  // (or the slot still locked) the level plays without it.
  if (!button || !layer || !button->isVisible() || !button->isEnabled()) {
    endGuide();
    return;
  }
  ControlTouch = false;
  reorderChild(button, kGuidedToolZ);
  if (toolBar.base[slot]) reorderChild(toolBar.base[slot], kGuidedBaseZ);
  const Size vis = visible();
  Sprite* bubble = guide::bubble(newPropText(slot), Role::Right, 30, Vec2(-30, 5));
  bubble->setPosition(Vec2(vis.width / 2, vis.height / 2 + 50));
  layer->addChild(bubble, 1);
  Node* go = guide::goButton([this] {
    if (!guides.tap) return;
    auto tap = guides.tap;
    tap();
  });
  auto next = [this, bubble, go, slot] {
    bubble->setVisible(false);
    go->setVisible(false);
    guides.tap = nullptr;
    ControlTouch = true;
    Node* layer = getChildByTag(guide::kLayerTag);
    if (!layer) return;
    const Size v = visible();
    Sprite* choose = guide::bubble("Click and choose items.", Role::Right);
    choose->setPosition(Vec2(v.width / 2, v.height / 2 - 10));
    layer->addChild(choose, 1);
    layer->addChild(guide::arrow(tools_Posi[slot] + Vec2(0, 150), 180.f, Vec2(0, 30), 0.4f, 0.3f), tipNumber);
    tellGuide();
  };
  layer->addChild(go, 10);
  guides.tap = next;
  tellGuide();
}

// The player picked the tool: a bubble (the step's own node, no dimming)
// asks for a lifted cell; only there does the prop work.
void KernelGame::showPropUseStep() {
  static const char* const kTexts[4] = {"Locate the position to use items.", "Locate the position to use items.",
                                        "Click onion  to collect all.", "Click tomato to upgrade."};
  const int slot = guidedSlot(curr_Level);
  if (slot < 0) return;
  removeChildByTag(guide::kLayerTag);
  const Size vis = visible();
  Sprite* bubble = guide::bubble(kTexts[slot], Role::None);
  bubble->setPosition(Vec2(vis.width / 2, vis.height / 2 - 350));
  addChild(bubble, 100, guide::kLayerTag);
  guides.layer = bubble;
  writeSetting(SaveKey::ShowTip, curr_Level, true);
  initNewComerGuideWithLevel();
  // A map that lifts no cell for the prop lets it work anywhere.
  if (tipCells[tipNumber % 10].empty())
    for (PepperBox* p : PepperBox_Arr)
      if (p) reorderChild(p, tipNumber);
  tellGuide();
}

// ---- booster explanations ----

void KernelGame::Level212223AddNewTip() {
  if (curr_Level < 21 || curr_Level > 23 || !readSetting(SaveKey::BoosterTipPending, curr_Level)) return;
  static const char* const kTexts[3] = {"Grade +1 for the same kind of \nvegetable when using Potion.",
                                        "Grade +1 for the vegetable \naround the Bomb.",
                                        "Grade +1 for the vegetable \nin the Cross range."};
  ControlTouch = false;
  Layer* layer = newGuideLayer(false, 221);
  writeSetting(SaveKey::BoosterTipPending, curr_Level, false);
  const Size vis = visible();
  Sprite* bubble = guide::bubble(kTexts[curr_Level - 21], Role::Left, 28, Vec2(10, 0));
  bubble->setPosition(Vec2(vis.width / 2, vis.height / 2 + 10));
  layer->addChild(bubble, 1);
  layer->addChild(guide::goButton([this] {
                    ControlTouch = true;
                    removeChildByTag(guide::kLayerTag);
                  }),
                  10);
  tellGuide();
}

// ---- level 18: the thief bubble and the demonstration board ----

void KernelGame::showLevel18ThiefBubble() {
  Node* dim = getChildByTag(guide::kThiefDimTag);
  if (!dim) return;
  Node* paw = getChildByTag(ThiefParts::kPawTag);
  if (paw) reorderChild(paw, paw->getLocalZOrder() + 120);
  const Size vis = visible();
  Sprite* bubble = guide::bubble("Thief Slacker is coming \nfor stealing vegetables.", Role::Right);
  bubble->setPosition(Vec2(vis.width / 2, vis.height / 2 + 40));
  dim->addChild(bubble, 1);
  guides.tap = [this, bubble] {
    guides.tap = nullptr;
    if (Node* p = getChildByTag(ThiefParts::kPawTag)) reorderChild(p, p->getLocalZOrder() - 120);
    bubble->removeFromParent();
    showNewComerGuideLayer();
  };
  tellGuide();
}

void KernelGame::showNewComerGuideLayer() {
  ShowTipMapLayer::kernelGame_delegate = this;
  removeChildByTag(guide::kDemoTag);
  addChild(ShowTipMapLayer::create(curr_Level * 10 + tipNumber % 10), 105, guide::kDemoTag);
}

void KernelGame::menuTipPlayCallBack(Node*) {
  if (!getChildByTag(guide::kDemoTag)) return;
  removeChildByTag(guide::kDemoTag);
  if (getChildByTag(guide::kThiefDimTag)) {
    removeChildByTag(guide::kThiefDimTag);
    tellGuide();
    return;
  }
  initNewComerGuideWithLevel();
  openBoardIfGuidedSwapFails();
  tellGuide();
}

// ---- level 13: the board exchange ----

void KernelGame::SpecialLevel11Guide() {
  if (getChildByTag(guide::kLayerTag)) {
    removeChildByTag(guide::kLayerTag);
    guides.tap = nullptr;
    ControlTouch = false;
  }
  ControlTouch = false;
  stopHintTimer();
  const Size vis = visible();
  const Vec2 centre(vis.width / 2, vis.height / 2);
  for (PepperBox*& slot : PepperBox_Arr) {
    PepperBox* p = slot;
    if (!p) continue;
    slot = nullptr;
    const float moveRate = static_cast<float>(random31() % 20 + 1);
    const float scaleRate = static_cast<float>(random31() % 5 + 1);
    p->runAction(Sequence::create(Spawn::create(EaseIn::create(MoveTo::create(0.5f, centre), moveRate),
                                                EaseIn::create(ScaleTo::create(0.5f, 0.05f), scaleRate)),
                                  RemoveSelf::create()));
  }
  readExchangeBoard("GameMapTip11_" + std::to_string(tipNumber % 10) + ".tmx");
  after(2.0f, [this] {
    ControlTouch = true;
    newGuideLayer(false, tipNumber - 1);
    initNewComerGuideWithLevel();
    openBoardIfGuidedSwapFails();
    tellGuide();
  });
}

// The prepared board: its vegetables grow out of the middle of the screen
// into their cells; its tip positions join the tip groups. A cell the
// prepared board leaves free gets a random vegetable, so the board is whole.
void KernelGame::readExchangeBoard(const std::string& file) {
  const Size vis = visible();
  const Vec2 centre(vis.width / 2, vis.height / 2);
  auto map = readTmxFile(file);
  if (const TmxObjectGroup* group = map.value().objectGroup("obj")) {
    for (const Value& obj : group->objects) {
      const MapObject o = decodeMapObject(obj);
      if (!o.fault.empty() || !inGrid(o.row, o.col)) continue;
      const int cell = cellIndex(o.row, o.col);
      if (isMapPieceCode(o.code) && o.code < 60) {
        if (PepperBox_Arr[cell]) continue;
        PepperBox* p = PepperBox::create(o.code, o.code % 10, o.row, o.col);
        p->setPosition(centre);
        p->setScale(0.1f);
        p->setVisible(false);
        addChild(p, 3);
        PepperBox_Arr[cell] = p;
        const float scaleRate = static_cast<float>(random31() % 3 + 1);
        const float moveRate = static_cast<float>(random31() % 4 + 1);
        p->runAction(
            Sequence::create(DelayTime::create(0.55f), Show::create(),
                             Spawn::create(EaseIn::create(ScaleTo::create(0.5f, 1.f), scaleRate),
                                           EaseIn::create(MoveTo::create(0.5f, getPoint(o.row, o.col)), moveRate))));
      } else if (o.code > 100 && o.code < 200) {
        readTipPosition(o.code, o.row, o.col);  // a higher group becomes the current step
      }
    }
  }
  randomFill();
}
