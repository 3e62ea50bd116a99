/*
 * Builds the lives dialog from its layout, sells three offers for the gold held in GoldPropSystem
 * and gives a life for a watched video. init wires the buttons to buy, close and the video
 * request. A purchase takes the gold, writes the life settings and then saves once; the flying
 * picture afterwards is decoration only. SDKUtil answers in two steps: hasVideo decides whether
 * the video button stays, videoResult pays. closing_ is set by close and tested by buy, so nothing
 * is sold while the closing animation runs.
 */
#include "game/progress/buy_life_layer.h"

#include <string>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/make.h"
#include "engine/ui/widget.h"
#include "game/app/audio_system.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/dialog_parts.h"
#include "game/progress/economy_show.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/life_system.h"
#include "game/progress/settings.h"
#include "game/progress/shop_layer.h"
#include "game/progress/swallow_layer.h"

using namespace engine;

namespace {

struct Offer {
  int price;
  const char* event;
};

// Indexed by offer number minus one, so the order must match buyBtn1 to buyBtn3 and the cases in
// buy: offer 2 takes kOffers[1], 500 gold.
const Offer kOffers[3] = {{BuyLifeLayer::kFullLivesPrice, "5lives, 1, 200"},
                          {BuyLifeLayer::kTwoHoursPrice, "2hourslive, 1,500"},
                          {BuyLifeLayer::kTenLivesPrice, "10lives, 1,1000"}};

// Null is accepted, so a node absent from the layout is skipped. Widgets are disabled as well as
// made invisible, which takes a hidden button out of use.
void hide(Node* node) {
  if (!node) return;
  node->setVisible(false);
  if (auto* w = dynamic_cast<ui::Widget*>(node)) w->setEnabled(false);
}

}  // namespace

BuyLifeLayer* BuyLifeLayer::create() { return ui::finishCreate(new BuyLifeLayer()); }

bool BuyLifeLayer::init() {
  if (!Layer::init()) return false;
  setName("BuyLifeLayer");
  setDialog(true);
  addChild(SwallowLayer::create(), 0, SwallowLayer::kTag);
  takeEveryTouch(this);

  const Size visible = Director::getInstance()->getVisibleSize();
  root_ = ui::loadLayout("csb/BuyLifeLayer.csb");
  root_->setAnchorPoint(Vec2(0.5f, 0.5f));
  root_->setPosition(visible.width / 2, visible.height / 2);
  addChild(root_, 1);
  // Frames 0 to 20 open the dialog and close plays 20 to 37, so both ranges must change together
  // with the layout.
  root_->timeline().play(0, 20, false, [] { SDKUtil::getInstance()->addUserEvent("shop", "visible"); });

  panel_ = ui::findNode(root_, "life_bg");
  if (!panel_) panel_ = root_;
  onRelease(ui::findNode<ui::Widget>(panel_, "Button_3"), 1.1f, [this] { close(); });
  for (int offer = 1; offer <= 3; ++offer)
    onRelease(ui::findNode<ui::Widget>(panel_, "buyBtn" + std::to_string(offer)), 1.1f, [this, offer] { buy(offer); });
  // Must run after panel_ is set, because the offer's nodes are looked up there. At a stored
  // maximum of 10 the third offer has nothing left to raise.
  if (readSetting(SaveKey::MaxLife) == kTenLives) hideTenLivesOffer();

  videoButton = pictureButton("WHT_VideoLifeBtu.png", "WHT_VideoLifeBtu");
  videoButton->setPosition(panel_->getContentSize().width / 2, -80);
  addVideoGlow(videoButton, "WHT_videoguang.png", "WHT_videospr.png");
  panel_->addChild(videoButton, 3);
  onRelease(videoButton, 1.1f, [this] {
    AudioSystem::PlaySound_BtnClick();
    SDKUtil::getInstance()->playVideo(this, &BuyLifeLayer::videoResult, Video_Life);
  });
  // The target is remembered before the question goes out, so that the answer finds this dialog.
  // The button stays visible while waiting and only code 0 hides it; up to "maxlevel" 4 it is
  // hidden at once and no question is sent.
  if (readSetting(SaveKey::MaxLevel) > 4) {
    SDKUtil::getInstance()->hasVideo(this, &BuyLifeLayer::hasVideo);
    SDKUtil::getInstance()->hasRewardEvent(Video_Life);
  } else {
    hide(videoButton);
  }

  onBackKey(this, [this] { close(); });
  return true;
}

void BuyLifeLayer::onExit() {
  SDKUtil::getInstance()->addUserEvent("shop", "gone");
  Layer::onExit();
}

void BuyLifeLayer::buy(int offer) {
  if (closing_) return;
  AudioSystem::PlaySound_BtnClick();
  const Offer& o = kOffers[offer - 1];
  GoldPropSystem* inventory = GoldPropSystem::getInstance();
  // Leaves before anything is deducted: with 199 gold offer 1 opens the shop, with exactly 200 it
  // is sold.
  if (inventory->goldCount < o.price) {
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
      ShopLayer* shop = ShopLayer::create();
      scene->addChild(shop, kShopZ, kShopTag);
      shop->getShopGold();
    }
    return;
  }
  // The lives are written between this deduction and the save, so one flush covers both the price
  // and the goods.
  inventory->goldCount -= o.price;
  LifeSystem* lives = LifeSystem::getInstance();
  switch (offer) {
    case 1: writeSetting(SaveKey::Life, readSetting(SaveKey::MaxLife)); break;
    case 2:
      lives->setTwoHour();
      writeSetting(SaveKey::Life, readSetting(SaveKey::MaxLife));
      break;
    // The maximum is raised along with the current lives, and the offer disappears at once so that
    // it cannot be bought twice.
    default:
      lives->setMaxLife(kTenLives);
      writeSetting(SaveKey::Life, kTenLives);
      hideTenLivesOffer();
      break;
  }
  // The inventory's save flushes the store: the lives bought survive a kill.
  inventory->SaveGoldPropSystemData();
  SDKUtil::getInstance()->addUserEvent("use", o.event);
  flyOffer(offer);
}

void BuyLifeLayer::hideTenLivesOffer() {
  hide(ui::findNode(panel_, "buyBtn3"));
  hide(ui::findNode(panel_, "liveTxt3"));
  hide(ui::findNode(panel_, "liveImg3"));
}

// The offer's picture flies to the lives counter while it shrinks.
void BuyLifeLayer::flyOffer(int offer) {
  Node* image = ui::findNode(panel_, "liveImg" + std::to_string(offer));
  if (!image || !image->getParent()) return;
  const Size visible = Director::getInstance()->getVisibleSize();
  Sprite* copy = Sprite::create("liveImg_" + std::to_string(offer) + ".png");
  copy->setPosition(image->getPosition());
  image->getParent()->addChild(copy, 10);
  const Size panel = panel_->getContentSize();
  // The target is in the panel's coordinates. For a centred, unscaled panel, x lies 50 from the
  // left screen edge: with a panel 600 wide on a 720 screen, 300 + 50 - 360 = -10, and the panel
  // itself starts at 60.
  const Vec2 counter(panel.width / 2 + 50 - visible.width / 2, panel.height / 2 + 670);
  copy->runAction(Sequence::create(Spawn::create(MoveTo::create(0.5f, counter), ScaleTo::create(0.5f, 0.3f)),
                                   RemoveSelf::create()));
}

void BuyLifeLayer::hasVideo(int code) {
  if (code == 0) hide(videoButton);
}

void BuyLifeLayer::videoResult() {
  // The stored maximum is the limit: LifeBare 3 of 5 writes Life 4, while 5 of 5 writes nothing.
  // The flush comes before the heart animation, so the life does not depend on it.
  if (readSetting(SaveKey::LifeBare) < readSetting(SaveKey::MaxLife)) {
    writeSetting(SaveKey::Life, readSetting(SaveKey::LifeBare) + 1);
    flushSettings();
  }
  SDKUtil::getInstance()->addUserEvent("bonus", "live_video, 1, 20");
  const Size visible = Director::getInstance()->getVisibleSize();
  Sprite* heart = Sprite::create("imgs/play_live.png");
  heart->setPosition(visible.width / 2, visible.height / 2 - 50);
  heart->setScale(0.f);
  addChild(heart, 20);
  heart->runAction(
      Sequence::create(ScaleTo::create(0.5f, 1.5f),
                       Spawn::create(MoveTo::create(0.5f, Vec2(50, visible.height - 50)), ScaleTo::create(0.5f, 0.8f)),
                       RemoveSelf::create()));
}

void BuyLifeLayer::close() {
  if (closing_) return;
  closing_ = true;
  AudioSystem::PlaySound_BtnClick();
  SDKUtil::getInstance()->addUserEvent("shop", "gone");
  removeChildByTag(SwallowLayer::kTag);
  // The removal normally waits for the end of the closing frames. Without a loaded layout there is
  // no animation to wait for, so the dialog is removed directly.
  if (root_->isLoaded())
    root_->timeline().play(20, 37, false, [this] { removeFromParent(); });
  else
    removeFromParent();
}
