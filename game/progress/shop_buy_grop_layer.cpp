/*
 * Sells one kind of prop for gold. The id and price factor are stored first, then init finds the
 * prop's page and price, makePrice builds the labels, and the plus and minus buttons change
 * `quantity` and redraw through refreshLabels. Label and charge both come from totalPrice, so the
 * player pays the number shown. A purchase either charges, credits, saves and shows a flying
 * picture, or leads to the shop's gold page with nothing charged.
 */
#include "game/progress/shop_buy_grop_layer.h"

#include <cstdio>
#include <string>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/ui/make.h"
#include "game/app/audio_system.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/dialog_parts.h"
#include "game/progress/economy_show.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/prop_demo_link.h"
#include "game/progress/prop_table.h"
#include "game/progress/shop_layer.h"
#include "game/progress/swallow_layer.h"

using namespace engine;

namespace {

// Per prop: its page ("btn%d"), its demonstration (0 = none) and the delays
// of the demonstration (the page re-enabled, the board's return).
struct PropPage {
  int propId;
  int page;
  int demonstration;
  float enableDelay;
  float returnDelay;
};

const PropPage kPages[] = {
    {21, 1, 5, 2.8f, 2.1f},   {23, 2, 4, 2.0f, 1.3f}, {26, 3, 7, 3.2f, 2.5f}, {22, 4, 6, 1.8f, 1.1f},
    {24, 5, 2, 1.72f, 1.32f}, {27, 6, 1, 2.1f, 1.4f}, {25, 7, 3, 2.1f, 1.4f}, {28, 8, 0, 0.f, 0.f},
};

// Null for an id that is not in the table. The result points into a constant table, so the
// listener in init may keep it.
const PropPage* pageOf(int propId) {
  for (const PropPage& page : kPages)
    if (page.propId == propId) return &page;
  return nullptr;
}

// Lets a replay find the board of the previous run and remove it.
const int kDemoTag = 7701;

}  // namespace

// The reduction applies to every item, not just the later ones. With a unit price of 100, one
// costs 100, two cost 90 each (180) and three cost 80 each (240).
int ShopBuyGropLayer::pricePerItem(int unitPrice, int quantity) {
  if (quantity <= 1) return unitPrice;
  return quantity == 2 ? unitPrice - 10 : unitPrice - 20;
}

// The factor is applied to the whole sum and the fraction is cut off: 3 at a unit price of 95 make
// 3 * 75 = 225, and a factor of 0.5 gives 112.
int ShopBuyGropLayer::totalPrice(int unitPrice, int quantity, float priceFactor) {
  return static_cast<int>(static_cast<float>(quantity * pricePerItem(unitPrice, quantity)) * priceFactor);
}

ShopBuyGropLayer* ShopBuyGropLayer::create(int id, float factor) {
  auto* layer = new ShopBuyGropLayer();
  // init reads both fields, so they must be set before the creation is finished.
  layer->propId = id;
  layer->priceFactor = factor;
  return ui::finishCreate(layer);
}

bool ShopBuyGropLayer::init() {
  if (!Layer::init()) return false;
  setDialog(true);
  visibleSize = Director::getInstance()->getVisibleSize();
  addChild(SwallowLayer::create(), 0, SwallowLayer::kTag);
  takeEveryTouch(this);
  quantity = 1;

  root = ui::loadLayout("csb/ShopBuyGropLayer.csb");
  root->setAnchorPoint(Vec2(0.5f, 0.5f));
  root->setPosition(visibleSize.width / 2, visibleSize.height / 2);
  addChild(root, 1);
  root->timeline().play(0, 20, false);
  // The panel follows the screen width: 800 units give scale 1, 1200 give 1.5.
  panel = ui::findNode(root, "sbgl_bg");
  if (panel) panel->setScale(visibleSize.width / 800.f);
  onRelease(ui::findNode<ui::Widget>(panel, "Button_3"), 1.1f, [this] { close(); });
  onBackKey(this, [this] { close(); });
  buyButton = ui::findNode<ui::Button>(panel, "buyBtn");
  addButton = ui::findNode<ui::Button>(panel, "addBtn");
  cutButton = ui::findNode<ui::Button>(panel, "cutBtn");
  for (int i = 0; i < 8; ++i) propButtons[i] = ui::findNode<ui::Widget>(panel, "btn" + std::to_string(i + 1));

  // Closing is wired above this point, so the empty dialog of an unknown id can still be left.
  const PropPage* chosen = pageOf(propId);
  const PropInfo* prop = propInfo(propId);
  if (!chosen || !prop) return true;  // an unknown prop: an empty dialog
  ui::Widget* page = propButtons[chosen->page - 1];
  if (page) page->setVisible(true);
  // The demonstration runs once on opening and again on each release of the page. Prop 28 has
  // number 0 and gets neither.
  if (chosen->demonstration > 0 && page) {
    makeShow(page, chosen->demonstration, chosen->enableDelay, chosen->returnDelay);
    onRelease(page, 1.f, [this, page, chosen] {
      makeShow(page, chosen->demonstration, chosen->enableDelay, chosen->returnDelay);
    });
  }
  shown = true;
  makePrice(prop->price);
  onRelease(addButton, 1.1f, [this] {
    AudioSystem::PlaySound_BtnClick();
    quantity += 1;
    // The quantity is now at least 2, so the minus button has something to take away.
    if (cutButton) {
      cutButton->setBright(true);
      cutButton->setEnabled(true);
    }
    refreshLabels();
  });
  onRelease(cutButton, 1.1f, [this] {
    AudioSystem::PlaySound_BtnClick();
    // Keeps the quantity from falling below one, whatever state the button is in.
    if (quantity <= 1) return;
    quantity -= 1;
    refreshLabels();
    if (quantity == 1) {
      cutButton->setBright(false);
      cutButton->setEnabled(false);
    }
  });
  onRelease(buyButton, 1.1f, [this] { buy(); });
  return true;
}

// Drops a demonstration board into the panel, holds it there and sends it back the way it came.
// The page is disabled meanwhile, and its delay is separate from the board's own time of 0.4 +
// returnDelay + 0.3 seconds. For prop 21 both come to 2.8.
void ShopBuyGropLayer::makeShow(Node* page, int demonstration, float enableDelay, float returnDelay) {
  auto* widget = dynamic_cast<ui::Widget*>(page);
  if (widget) {
    widget->setEnabled(false);
    // The timer belongs to the dialog, not to the widget, so the callback checks that the widget
    // still exists.
    WeakRef<ui::Widget> weak(widget);
    scheduleOnce(
        [weak](float) {
          if (ui::Widget* again = weak.get()) again->setEnabled(true);
        },
        enableDelay, "sbgl_enable_page");
  }
  if (!panel) return;
  // A board may still be on its way out: prop 24 enables its page after 1.72 seconds, but its
  // board needs 0.4 + 1.32 + 0.3 = 2.02.
  panel->removeChildByTag(kDemoTag);
  Node* board = createPropDemonstration(demonstration);
  const Size size = panel->getContentSize();
  const Vec2 centre(size.width / 2, size.height / 2);
  const Vec2 start = centre + Vec2(-200, 450);
  board->setPosition(start);
  panel->addChild(board, 1000, kDemoTag);
  board->runAction(Sequence::create(MoveTo::create(0.4f, centre), DelayTime::create(returnDelay),
                                    MoveTo::create(0.3f, start), RemoveSelf::create()));
}

// Call it once per dialog, after the buttons are found, because each call adds new labels. The
// price label starts empty and gets its text from refreshLabels at the end, which needs
// `unitPrice_` already set.
void ShopBuyGropLayer::makePrice(int unitPrice) {
  unitPrice_ = unitPrice;
  if (Node* countBg = ui::findNode(panel, "count_bg")) {
    countLabel_ = ui::BitmapText::create("1", "fonts/shop2.fnt");
    countLabel_->setPosition(countBg->getContentSize().width / 2, countBg->getContentSize().height / 2);
    countBg->addChild(countLabel_);
  }
  if (buyButton) {
    priceLabel_ = ui::BitmapText::create("", "fonts/shop2.fnt");
    priceLabel_->setScale(0.9f);
    priceLabel_->setPosition(buyButton->getContentSize().width / 2 - 20, buyButton->getContentSize().height / 2);
    buyButton->addChild(priceLabel_);
  }
  if (cutButton) {
    cutButton->setBright(false);
    cutButton->setEnabled(false);
  }
  if (addButton) addButton->setBright(true);
  refreshLabels();
}

void ShopBuyGropLayer::refreshLabels() {
  if (countLabel_) countLabel_->setString(std::to_string(quantity));
  if (priceLabel_) priceLabel_->setString(std::to_string(totalPrice(unitPrice_, quantity, priceFactor)));
}

// Gold equal to the total is enough. Gold and prop count both change before the one save, so the
// saved state holds the payment together with the goods. The event reports the price per item
// without `priceFactor`.
void ShopBuyGropLayer::buy() {
  const PropInfo* prop = propInfo(propId);
  if (!prop) return;
  AudioSystem::PlaySound_BtnClick();
  GoldPropSystem* inventory = GoldPropSystem::getInstance();
  const int total = totalPrice(unitPrice_, quantity, priceFactor);
  if (total > inventory->goldCount) {
    goBuyGoldLayer();
    return;
  }
  inventory->goldCount -= total;
  *inventory->countOfProp(propId) += quantity;
  inventory->SaveGoldPropSystemData();
  SDKUtil::getInstance()->addUserEvent("buy", propEventText(*prop, quantity, pricePerItem(unitPrice_, quantity)));

  // The bought prop flies from the buy button to the panel.
  Sprite* flying = economyPicture(std::string("btn_") + prop->name + ".png");
  // Button and panel have their own coordinate spaces, while the picture is a child of this layer,
  // so both points go through world space.
  const Vec2 from = convertToNodeSpace(buyButton->convertToWorldSpaceAR(Vec2()));
  const Vec2 to = convertToNodeSpace(panel->convertToWorldSpaceAR(Vec2())) + Vec2(-20, 0);
  flying->setPosition(from);
  addChild(flying, 1000);
  // The spawn lasts as long as its longer part, 0.5 seconds, so the picture is removed after 0.5 +
  // 0.5 + 0.5 = 1.5 seconds.
  flying->runAction(Sequence::create(Spawn::create(ScaleTo::create(0.5f, 1.2f), MoveTo::create(0.3f, to)),
                                     DelayTime::create(0.5f), FadeOut::create(0.5f), RemoveSelf::create()));
}

// An open shop is reused and this dialog goes away to uncover it. Otherwise a new shop is laid
// over this dialog, which stays open with its quantity.
void ShopBuyGropLayer::goBuyGoldLayer() {
  if (ShopLayer* shop = ShopLayer::myShop) {
    shop->getShopGold();
    removeFromParent();
    return;
  }
  ShopLayer* shop = ShopLayer::create();
  shop->getShopGold();
  addChild(shop, 100);
}

void ShopBuyGropLayer::close() {
  AudioSystem::PlaySound_BtnClick();
  removeChildByTag(SwallowLayer::kTag);
  shown = false;
  // Kept last, since leaving the parent may destroy the dialog.
  removeFromParent();
}
