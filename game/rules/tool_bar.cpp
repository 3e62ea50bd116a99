// The tool bar under the board: building it, keeping it in step with the
// inventory, arming a tool and aiming it at a cell.
#include <array>
#include <string>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/res/label.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_loader.h"
#include "game/app/audio_system.h"
#include "game/board/board_effects.h"
#include "game/board/game_scene.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/prop_table.h"
#include "game/progress/save_keys.h"
#include "game/progress/settings.h"
#include "game/progress/shop_buy_grop_layer.h"

using namespace engine;

namespace {

constexpr int kButtonZ = 9;
constexpr int kBaseZ = 8;
constexpr int kAddZ = 10;
constexpr int kArmedButtonZ = 1000;
constexpr int kArmedBaseZ = 999;
constexpr int kHintTag = -999;
constexpr int kHintZ = 999;
constexpr int kGuideLayerTag = 5555;
constexpr int kGuidedToolZ = 200;  // a prop guide's tool, above the guide's dimming

// Read every frame: each slot's counter found in the prop table once.
const std::array<int GoldPropSystem::*, 4>& slotCounters() {
  static const auto counters = [] {
    std::array<int GoldPropSystem::*, 4> found{};
    for (int i = 0; i < 4; ++i) found[std::size_t(i)] = propInfo(kToolSlots[i].propId)->count;
    return found;
  }();
  return counters;
}

int& inventoryCount(int slot) { return GoldPropSystem::getInstance()->*slotCounters()[std::size_t(slot)]; }

// While a prop guide is on the play field, only what is drawn above its layer answers.
bool drawnAboveGuide(const Node* guide, const Node* n) {
  return !guide || (n && n->getLocalZOrder() > guide->getLocalZOrder());
}

}  // namespace

void KernelGame::initTools() {
  const float w = Director::getInstance()->getVisibleSize().width;
  const int maxLevel = readSetting(SaveKey::MaxLevel);
  for (int i = 0; i < 4; ++i) {
    const ToolSlot& slot = kToolSlots[i];
    const std::string name = slot.name;
    const Vec2 home(w / 2 - 290 + 135 * i, 96.62f);
    auto* button = ui::Button::create("btn_" + name + ".png", "", "grayBtn_" + name + ".png");
    button->setName("tool_" + name);
    button->setPosition(home);
    button->addTouchEventListener([this, i](ui::Widget*, ui::Widget::TouchEventType t) {
      if (t == ui::Widget::TouchEventType::Began) toolButtonPressed(i);
    });
    addChild(button, kButtonZ);
    tools_Arr[i] = button;
    toolBar.button[i] = button;
    tools_Posi[i] = home;

    Sprite* lock = boardSprite("lock.png");
    lock->setPosition(home + Vec2(0, -13));
    Sprite* level = boardSprite("lock_no%d.png", i + 1);
    level->setPosition(60, 56);
    lock->addChild(level);
    addChild(lock, kButtonZ);

    Sprite* base = boardSprite("initBg_grop.png");
    base->setPosition(home + Vec2(0, -50));
    addChild(base, kBaseZ);

    auto* add = ui::Button::create("addBtn.png", "addBtn.png", "addBtn_max.png");
    add->setName("add_" + name);
    add->setPosition(home + Vec2(30, -30));
    add->addTouchEventListener([this, i](ui::Widget* sender, ui::Widget::TouchEventType t) {
      if (t == ui::Widget::TouchEventType::Began) sender->setScale(1.1f);
      if (t == ui::Widget::TouchEventType::Canceled) sender->setScale(1.f);
      if (t == ui::Widget::TouchEventType::Ended) {
        sender->setScale(1.f);
        addBtnDown(i);
      }
    });
    addChild(add, kAddZ);

    toolBar.countShown[i] = inventoryCount(i);
    Label* count = Label::createWithBMFont("fonts/shop2.fnt", std::to_string(toolBar.countShown[i]));
    count->setPosition(home + Vec2(30, -30));
    addChild(count, kAddZ);

    toolBar.lock[i] = lock;
    toolBar.base[i] = base;
    toolBar.add[i] = add;
    toolBar.count[i] = count;
    toolBar.unlocked[i] = toolSlotUnlocked(i, maxLevel, curr_Level);
    button->setVisible(toolBar.unlocked[i]);
    base->setVisible(toolBar.unlocked[i]);
    lock->setVisible(!toolBar.unlocked[i]);
  }
  refreshToolBar();
}

void KernelGame::refreshToolBar() {
  const auto& counters = slotCounters();
  const GoldPropSystem& inventory = *GoldPropSystem::getInstance();
  // Most frames no count moved and no button was replaced: nothing to do.
  if (toolBar.refreshed) {
    bool same = true;
    for (int i = 0; i < 4; ++i)
      same &= tools_Arr[i] == toolBar.buttonSeen[i] && inventory.*counters[std::size_t(i)] == toolBar.countSeen[i];
    if (same) return;
  }
  toolBar.refreshed = true;
  for (int i = 0; i < 4; ++i) {
    toolBar.buttonSeen[i] = tools_Arr[i];
    toolBar.countSeen[i] = inventory.*counters[std::size_t(i)];
  }
  for (int i = 0; i < 4; ++i) {
    // The button made here needs no look at its type.
    auto* button = tools_Arr[i] == toolBar.button[i] ? toolBar.button[i] : dynamic_cast<ui::Button*>(tools_Arr[i]);
    if (!button) continue;
    const int n = inventory.*counters[std::size_t(i)];
    // A tool with none left cannot be armed by any door: dimmed and deaf.
    // Each state is read first and set only when it differs (the setters do
    // nothing on an unchanged state either).
    const bool have = n > 0;
    if (button->isEnabled() != have) button->setEnabled(have);
    if (button->isBright() != have) button->setBright(have);
    const bool open = toolBar.unlocked[i];
    // The text is spelt again only when the count moved (a use, a purchase).
    if (n != toolBar.countShown[i]) {
      toolBar.countShown[i] = n;
      toolBar.count[i]->setString(std::to_string(n));
    }
    toolBar.count[i]->setVisible(open && have);
    ui::Button* add = toolBar.add[i];
    add->setVisible(open && !have);
    if (add->isEnabled() != (open && !have)) add->setEnabled(open && !have);
  }
}

void KernelGame::toolButtonPressed(int slot) {
  if (slot < 0 || slot > 3) return;
  // The armed tool's own button puts it down again.
  if (GameScene::m_tool_index == slot) {
    putToolDown();
    return;
  }
  if (!ControlTouch) return;
  for (int i = 0; i < 4; ++i) toolBar.countsAtTouch[i] = inventoryCount(i);
  Node* button = tools_Arr[slot];
  if (!button || !button->isVisible() || toolBar.countsAtTouch[slot] <= 0 || GameScene::m_tool_index != -1) return;
  if (!drawnAboveGuide(getChildByTag(kGuideLayerTag), button)) return;
  GameScene::m_tool_index = slot;
  reorderChild(button, kArmedButtonZ);
  reorderChild(toolBar.base[slot], kArmedBaseZ);

  const Size vis = Director::getInstance()->getVisibleSize();
  if (hud.aimOverlayDown) {
    hud.aimOverlayDown->setScaleX(1.5f);
    hud.aimOverlayDown->setVisible(true);
    reorderChild(hud.aimOverlayDown, 10);
  }
  if (hud.aimOverlayUp) {
    hud.aimOverlayUp->setScale(1.5f);
    hud.aimOverlayUp->setPositionY(vis.height - 380);
    hud.aimOverlayUp->setVisible(true);
  }

  ui::LayoutRoot* hint = ui::loadLayout("csb/Point_useProp.csb");
  hint->setPosition(vis.width / 2 - 50, 0.83f * vis.height);
  addChild(hint, kHintZ, kHintTag);
  hint->timeline().play(0, 25, false);
  if (Node* box = ui::findNode(hint, "showBox")) {
    if (Node* picture = ui::findNode(box, "p" + std::to_string(slot + 1))) picture->setVisible(true);
    Label* text = Label::createWithTTF(kToolSlots[slot].hint, "fonts/w9_BG.ttf", 28);
    text->setColor(Color3B(0, 149, 110));
    const Size s = box->getContentSize();
    text->setPosition(Vec2(s.width / 2 + 40, s.height / 2));
    box->addChild(text);
  }
  // A prop guide waiting for its tool goes on to the step that aims it.
  if (isNewTipLevel() && isPropTipLevel() && tipNumber > 0 && !readSetting(SaveKey::ShowTip, curr_Level)) {
    removeChildByTag(kGuideLayerTag);
    New_ShowtipUse();
  }
}

void KernelGame::putToolDown() {
  const int slot = GameScene::m_tool_index;
  if (slot < 0) return;
  if (Node* button = tools_Arr[slot]) {
    button->setPosition(tools_Posi[slot]);
    reorderChild(button, kButtonZ);
  }
  if (toolBar.base[slot]) reorderChild(toolBar.base[slot], kBaseZ);
  // While a prop guide still shows, its tool stays above the guide so it can be picked up again.
  if (isNewTipLevel() && isPropTipLevel() && getChildByTag(kGuideLayerTag)) {
    if (Node* button = tools_Arr[slot]) reorderChild(button, kGuidedToolZ);
    if (toolBar.base[slot]) reorderChild(toolBar.base[slot], kGuidedToolZ - 1);
  }
  if (hud.aimOverlayDown) hud.aimOverlayDown->setVisible(false);
  if (hud.aimOverlayUp) hud.aimOverlayUp->setVisible(false);
  removeChildByTag(kHintTag);
  GameScene::m_tool_index = -1;
}

void KernelGame::useToolAt(Vec2 point) {
  const int slot = GameScene::m_tool_index;
  if (slot < 0) return;
  if (!ControlTouch) {  // the board is moving: nothing can be aimed at
    putToolDown();
    return;
  }
  ShowTip_Eff(point, slot);
  const Node* guide = getChildByTag(kGuideLayerTag);
  bool used = false;
  for (int r = 0; r < Row_InMap && !used; ++r)
    for (int c = 0; c < Col_InMap && !used; ++c) {
      PepperBox* p = PepperBox_Arr[cellIndex(r, c)];
      ObstacleBox* o = ObstacleBox_Arr[cellIndex(r, c)];
      bool hit = p && p->getBoxRect().containsPoint(point);
      // The hammer also breaks an obstacle that holds no vegetable (a stone).
      if (!hit && slot == 0) hit = o && o->code > 0 && o->getBoxRect().containsPoint(point);
      if (!hit) continue;
      if (guide && !drawnAboveGuide(guide, p) && !drawnAboveGuide(guide, o)) continue;
      doToolsCenterWithId(slot, r, c);
      RemoveNewComerGuide();
      ShowTip_Eff(Vec2(-1, -1), -1);
      used = true;
    }
  if (!used) ShowTip_Eff(Vec2(-1, -1), -1);
  // A prop guide keeps its tool armed until the guide is done with it.
  if (guide && guide->isVisible()) return;
  putToolDown();
}

void KernelGame::addBtnDown(int slot) {
  if (slot < 0 || slot > 3) return;
  AudioSystem::PlaySound_BtnClick();
  addChild(ShopBuyGropLayer::create(kToolSlots[slot].propId, 1.f), 1000);
}
