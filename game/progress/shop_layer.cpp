/*
 * Shows three shop pages behind tabs and starts what their buttons sell. init loads the layout,
 * picks the value page, reveals what the player's level has unlocked and wires each page. Money
 * packs go out through requestPurchase and return to SucceedCallBack, which only plays a success
 * show; props open ShopBuyGropLayer; the video button runs through hasVideo and videoResult, which
 * credits gold itself. `myShop` lets other dialogs reach the open shop, and tabs share one
 * timeline, so each switch stops what the last one started.
 */
#include "game/progress/shop_layer.h"

#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/sprite.h"
#include "engine/ui/clipping_node.h"
#include "engine/ui/make.h"
#include "engine/ui/text.h"
#include "game/app/audio_system.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/dialog_parts.h"
#include "game/progress/economy_goods.h"
#include "game/progress/economy_show.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/settings.h"
#include "game/progress/shop_buy_grop_layer.h"
#include "game/progress/swallow_layer.h"

using namespace engine;

// Set in init and cleared in both onExit and the destructor, each time only if it still names that
// shop. An older shop going away therefore can't erase the pointer to a newer one.
ShopLayer* ShopLayer::myShop = nullptr;

namespace {

// An item unlocks when "maxlevel" (read with 0) is greater than `after`:
// its lock is hidden and the listed nodes are shown.
struct Unlock {
  int after;
  // Completes the node name "block<n>" on the page; `lock` does the same for "lock<n>" inside that
  // block.
  int block;
  int lock;
  std::vector<const char*> shown;
};

// A block may open in steps. Block 1 shows its hammer from a "maxlevel" of 10 and its torch from
// 17, so it has two rows with different locks.
const Unlock kValueUnlocks[] = {
    {9, 1, 1, {"supperHammer"}},   {16, 1, 2, {"supperTorch"}}, {15, 2, 3, {"supperJar"}},
    {20, 2, 4, {"supperPotions"}}, {16, 3, 5, {"supperTorch"}}, {22, 3, 6, {"supperCross"}},
};
const Unlock kPropUnlocks[] = {
    {9, 1, 1, {"buyBtn1", "prop_hammer"}},   {12, 2, 2, {"buyBtn2", "prop_wand"}},
    {15, 3, 3, {"buyBtn3", "prop_jar"}},     {16, 4, 4, {"buyBtn4", "prop_torch"}},
    {20, 5, 5, {"buyBtn5", "prop_potions"}}, {21, 6, 6, {"buyBtn6", "prop_bomb"}},
    {22, 7, 7, {"buyBtn7", "prop_cross"}},
};

// Value packs are sold above these levels.
const int kValuePackAfter[3] = {15, 19, 21};
// Each notice names the level two above the pack's threshold, as 15 and "level 17", so the two
// arrays need changing together.
const char* const kValuePackNotices[3] = {"Unlock in level 17", "Unlock in level 21", "Unlock in level 23"};

// Props page buttons 1 to 8 and the prop each one sells.
const int kPropsPageIds[8] = {21, 23, 26, 22, 24, 27, 25, 28};

// Comes after the eight prop buttons and shares their "buyBtn" naming, but is wired on its own.
const int kVideoButton = 9;

std::string numbered(const char* name, int n) { return name + std::to_string(n); }

// Looks for the nodes inside the block, not on the whole page, because names repeat: "supperTorch"
// is in both block 1 and block 3. A missing block, lock or node is skipped.
void applyUnlock(Node* page, const Unlock& unlock) {
  Node* block = ui::findNode(page, numbered("block", unlock.block));
  if (!block) return;
  if (Node* lock = ui::findNode(block, numbered("lock", unlock.lock))) lock->setVisible(false);
  for (const char* name : unlock.shown)
    if (Node* node = ui::findNode(block, name)) node->setVisible(true);
}

}  // namespace

// The range is checked first, so an index outside 0 to 2 counts as locked and never reaches the
// array.
bool ShopLayer::valuePackUnlocked(int pack, int maxLevel) {
  return pack >= 0 && pack < 3 && maxLevel > kValuePackAfter[pack];
}

const char* ShopLayer::valuePackNotice(int pack) { return pack >= 0 && pack < 3 ? kValuePackNotices[pack] : ""; }

// The comparison is strict: button 3 has the threshold 15, so it is locked at 15 and open at 16. A
// button without a row, other than 8, counts as locked.
bool ShopLayer::propUnlocked(int button, int maxLevel) {
  if (button == 8) return true;  // the life bottle has no lock
  for (const Unlock& unlock : kPropUnlocks)
    if (unlock.block == button) return maxLevel > unlock.after;
  return false;
}

ShopLayer* ShopLayer::create() { return ui::finishCreate(new ShopLayer()); }

ShopLayer::~ShopLayer() {
  if (myShop == this) myShop = nullptr;
}

bool ShopLayer::init() {
  if (!Layer::init()) return false;
  setDialog(true);
  visibleSize = Director::getInstance()->getVisibleSize();
  addChild(SwallowLayer::create(), 0, SwallowLayer::kTag);
  takeEveryTouch(this);

  root_ = ui::loadLayout("csb/ShopLayer.csb");
  root_->setAnchorPoint(Vec2(0.5f, 0.5f));
  root_->setPosition(visibleSize.width / 2, visibleSize.height / 2);
  addChild(root_, 1);
  // From here on other dialogs can find this shop, so `root_` is already in place for a tab
  // switch.
  myShop = this;
  panel = ui::findNode(root_, "box_bg");
  if (panel) {  // opening: a small pop, the timeline moves the pages
    panel->setScale(0.8f);
    panel->runAction(EaseBackOut::create(ScaleTo::create(0.25f, 1.f)));
  }
  valueTab = ui::findNode<ui::Button>(panel, "supperBtn");
  propsTab = ui::findNode<ui::Button>(panel, "propBtn");
  goldTab = ui::findNode<ui::Button>(panel, "goldBtn");

  // The first page is chosen only after the tab buttons are looked up, because each page is found
  // through its button.
  currentTab = ValueTab;
  chooseTab(ValueTab);
  playPageAnimation(ValueTab);
  SDKUtil::getInstance()->addUserEvent("shop", "visible");

  for (int tab : {ValueTab, PropsTab, GoldTab}) {
    ui::Button* button = tabButton(tab);
    if (!button) continue;
    button->addTouchEventListener([this, tab](ui::Widget*, ui::Widget::TouchEventType type) {
      // Moved repeats during a drag and is ignored. The page changes on the press already; the
      // release adds the click sound, and release or cancel choose the same tab again.
      if (type == ui::Widget::TouchEventType::Moved) return;
      if (type == ui::Widget::TouchEventType::Began) playPageAnimation(tab);
      if (type == ui::Widget::TouchEventType::Ended) AudioSystem::PlaySound_BtnClick();
      chooseTab(tab);
      SDKUtil::getInstance()->addUserEvent("shop", tab == ValueTab ? "visible" : "gone");
    });
  }
  showUnlocks();
  wireValuePage();
  wirePropsPage();
  wireGoldPage();
  onRelease(ui::findNode<ui::Widget>(panel, "Button_3"), 1.1f, [this] { close(); });
  onBackKey(this, [this] { close(); });
  return true;
}

ui::Button* ShopLayer::tabButton(int tab) const {
  return tab == ValueTab ? valueTab : tab == PropsTab ? propsTab : tab == GoldTab ? goldTab : nullptr;
}

// A page is the "down" child of its tab button, so a missing button also means no page.
Node* ShopLayer::page(int tab) const {
  ui::Button* button = tabButton(tab);
  return button ? ui::findNode(button, "down") : nullptr;
}

// The chosen tab is bright with its page shown; the other two are dimmed.
void ShopLayer::chooseTab(int tab) {
  currentTab = tab;
  for (int other : {ValueTab, PropsTab, GoldTab}) {
    if (ui::Button* button = tabButton(other)) button->setBright(other == tab);
    if (Node* shown = page(other)) shown->setVisible(other == tab);
  }
}

// Stops the shared timeline before starting the new page's part. The gold page has no branch of
// its own, so there the timeline stays stopped.
void ShopLayer::playPageAnimation(int tab) {
  if (Node* shown = page(tab)) shown->setVisible(true);
  ui::Timeline& timeline = root_->timeline();
  timeline.stop();
  stopActionByTag(tab);
  // The props loop starts half a second late. Without this, leaving the props tab within that time
  // would start "ani_prop1" over another page.
  unschedule("shop_props_page");
  if (tab == ValueTab) {
    timeline.play(0, 43, false);
    if (readSetting(SaveKey::MaxLevel) > 4)
      if (Node* badge = ui::findNode(page(ValueTab), "blockSupper4")) badge->setVisible(true);
  } else if (tab == PropsTab) {
    scheduleOnce([this](float) { root_->timeline().playAnimation("ani_prop1", true); }, 0.5f, "shop_props_page");
  }
}

// Only reveals nodes and never hides them again, so it depends on the layout starting out locked.
// It runs once, when the shop is built.
void ShopLayer::showUnlocks() {
  const int maxLevel = readSetting(SaveKey::MaxLevelForShop);
  for (const Unlock& unlock : kValueUnlocks)
    if (maxLevel > unlock.after) applyUnlock(page(ValueTab), unlock);
  for (const Unlock& unlock : kPropUnlocks)
    if (maxLevel > unlock.after) applyUnlock(page(PropsTab), unlock);
}

void ShopLayer::wireValuePage() {
  for (int pack = 0; pack < 3; ++pack) {
    onRelease(ui::findNode<ui::Widget>(page(ValueTab), numbered("buyBtn", pack + 1)), 1.1f, [this, pack] {
      AudioSystem::PlaySound_BtnClick();
      // The level is read at the press, not when the button is wired. A locked pack answers with
      // its notice and sends no request.
      if (!valuePackUnlocked(pack, readSetting(SaveKey::MaxLevelForShop))) {
        showLockedNotice(valuePackNotice(pack));
        return;
      }
      requestPurchase(this, &ShopLayer::SucceedCallBack, pack);
    });
  }
}

// Button n sells entry n - 1 of kPropsPageIds, so button 3 opens the dialog for prop 26. The level
// is checked again at each press.
void ShopLayer::wirePropsPage() {
  for (int button = 1; button <= 8; ++button) {
    const int propId = kPropsPageIds[button - 1];
    onRelease(ui::findNode<ui::Widget>(page(PropsTab), numbered("buyBtn", button)), 1.1f, [this, button, propId] {
      AudioSystem::PlaySound_BtnClick();
      if (!propUnlocked(button, readSetting(SaveKey::MaxLevelForShop))) return;  // hidden while locked
      addChild(ShopBuyGropLayer::create(propId, 1.0f), 3);
    });
  }
  auto* video = ui::findNode<ui::Widget>(page(PropsTab), numbered("buyBtn", kVideoButton));
  if (!video) return;
  video->addTouchEventListener([this](ui::Widget* sender, ui::Widget::TouchEventType type) {
    if (type == ui::Widget::TouchEventType::Began) {
      // Stops both the running animation and one still waiting to start, so neither plays on while
      // the button is held.
      root_->timeline().stop();
      unschedule("shop_props_page");
      sender->setScale(1.1f);
    } else if (type == ui::Widget::TouchEventType::Canceled) {
      sender->setScale(1.f);
    } else if (type == ui::Widget::TouchEventType::Ended) {
      sender->setScale(1.f);
      SDKUtil* sdk = SDKUtil::getInstance();
      // The answer arrives in hasVideo, which either plays the video or shows the failure notice.
      sdk->hasVideo(this, &ShopLayer::hasVideo);
      sdk->hasRewardEvent(Video_Coin);
    }
  });
}

void ShopLayer::wireGoldPage() {
  for (int pack = 0; pack < 5; ++pack) {
    // Value packs use the indexes 0 to 2 and gold packs count up from FirstGoldPack;
    // SucceedCallBack relies on this split.
    const int index = FirstGoldPack + pack;
    onRelease(ui::findNode<ui::Widget>(page(GoldTab), numbered("buyBtn", pack + 1)), 1.05f, [this, index] {
      AudioSystem::PlaySound_BtnClick();
      requestPurchase(this, &ShopLayer::SucceedCallBack, index);
    });
  }
}

void ShopLayer::getShopGold() { showTab(GoldTab); }

void ShopLayer::showTab(int tab) {
  chooseTab(tab);
  playPageAnimation(tab);
}

// Any result other than 1 is ignored, as is an index outside 0 to GiftPack - 1. Value pack 1
// becomes set 12, and the third gold pack, FirstGoldPack + 2, becomes set 33.
void ShopLayer::SucceedCallBack(int index, int result) {
  if (result != 1 || index < 0 || index >= GiftPack) return;
  succeedLayer(index < FirstGoldPack ? 11 + index : 31 + index - FirstGoldPack);
}

// An unknown set returns before anything is added to the shop. Gold sets take their picture from
// the number: 33 shows "gold_2.png".
void ShopLayer::succeedLayer(int set) {
  std::vector<std::string> pictures;
  switch (set) {
    case 11: pictures = {"btn_hammer.png", "btn_torch.png", "gold_0.png"}; break;
    case 12: pictures = {"btn_jar.png", "btn_potions.png", "gold_1.png"}; break;
    case 13: pictures = {"btn_torch.png", "btn_cross.png", "gold_2.png"}; break;
    default:
      if (set < 31 || set > 35) return;
      pictures = {"gold_" + std::to_string(set - 31) + ".png"};
  }
  SwallowLayer* layer = SwallowLayer::create();
  layer->setOpacity(0);
  addChild(layer, 200);
  const Vec2 centre(visibleSize.width / 2, visibleSize.height / 2);
  auto* area = ui::ClippingRectNode::create(Rect(centre.x - 450, centre.y - 160, 900, 319));
  // Passes the area's fade on to the halo and pictures inside it.
  area->setCascadeOpacityEnabled(true);
  area->setOpacity(0);
  layer->addChild(area);
  Sprite* halo = economyPicture("imgs/WHT_videoguang.png");
  halo->setPosition(centre);
  halo->setScale(0.7f);
  halo->setOpacity(220);
  halo->runAction(RepeatForever::create(RotateBy::create(3.f, 360.f)));
  area->addChild(halo);
  const float step = 130.f;
  // Centres the row: three pictures stand at -130, 0 and +130 from the centre, a single one at the
  // centre. The list has at least one entry here, which the unsigned `size() - 1` needs.
  float x = centre.x - step * (pictures.size() - 1) / 2;
  for (const std::string& name : pictures) {
    Sprite* picture = economyPicture(name);
    picture->setPosition(x, centre.y);
    picture->setOpacity(0);
    picture->runAction(Sequence::create(FadeIn::create(1.f), FadeOut::create(1.f)));
    area->addChild(picture, 1);
    x += step;
  }
  // The area's fade takes 1.2 + 0.8 = 2 seconds, as long as the pictures' own. The callback then
  // removes the whole layer, through a weak reference in case it has already gone.
  WeakRef<Node> weak(layer);
  area->runAction(Sequence::create(FadeIn::create(1.2f), FadeOut::create(0.8f), CallFunc::create([weak] {
                                     if (Node* shown = weak.get()) shown->removeFromParent();
                                   })));
}

void ShopLayer::showLockedNotice(const char* text) {
  Sprite* box = economyPicture("showBox2.png");
  // Makes the final fade take the figure and the words along with the box.
  box->setCascadeOpacityEnabled(true);
  box->setPosition(visibleSize.width / 2, visibleSize.height / 2);
  addChild(box, 100);
  const Size size = box->getContentSize();
  Sprite* role = economyPicture("show_role1.png");
  role->setFlippedX(true);
  role->setPosition(size.width / 2 + 240, size.height / 2);
  box->addChild(role);
  auto* words = ui::Text::create(text, "fonts/w9_BG.ttf", 35);
  words->setTextColor(Color4B(96, 52, 14, 255));
  words->setPosition(size.width / 2 - 80, size.height / 2);
  box->addChild(words);
  box->runAction(Sequence::create(DelayTime::create(1.f),
                                  Spawn::create(MoveBy::create(1.f, Vec2(0, 100)), FadeOut::create(1.f)),
                                  RemoveSelf::create()));
}

// Only code 1 goes on to play the video; any other code ends in the notice and no gold is given.
void ShopLayer::hasVideo(int code) {
  SDKUtil* sdk = SDKUtil::getInstance();
  if (code == 1) {
    sdk->addUserEvent("daily", "gone");
    sdk->playVideo(this, &ShopLayer::videoResult, Video_Coin);
  } else {
    showVideoFailNotice(this);
  }
}

void ShopLayer::videoResult() {
  AudioSystem::PlaySound_AddGold();
  // Credited at once; the flying coin only shows where it went.
  GoldPropSystem* inventory = GoldPropSystem::getInstance();
  inventory->goldCount += 5;
  inventory->SaveGoldPropSystemData();
  flyVideoGold(this, nullptr);
  // The amount in this text is written by hand and has to follow the gold added above.
  SDKUtil::getInstance()->addUserEvent("bonus", "coin_video_shop, 1, 5");
}

void ShopLayer::close() {
  // The shop stays on screen while its closing timeline runs, so a second press or back key must
  // not start it again.
  if (closing_) return;
  closing_ = true;
  SDKUtil::getInstance()->addUserEvent("shop", "gone");
  removeChildByTag(SwallowLayer::kTag);
  // When playAnimation returns false the shop is removed at once instead of waiting for the end of
  // an animation.
  if (!root_->timeline().playAnimation("Close", false, [this] { removeFromParent(); })) removeFromParent();
}

void ShopLayer::onExit() {
  if (myShop == this) myShop = nullptr;
  SDKUtil::getInstance()->addUserEvent("shop", "gone");
  Layer::onExit();
}
