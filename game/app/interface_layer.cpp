#include "game/app/interface_layer.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/sprite.h"
#include "engine/res/label.h"
#include "engine/ui/button.h"
#include "engine/ui/make.h"
#include "engine/ui/picture.h"
#include "game/app/audio_system.h"
#include "game/app/interface_scene.h"
#include "game/app/map_dialogs.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/life_system.h"
#include "game/progress/settings.h"
#include "game/progress/star_layer.h"

using namespace engine;

namespace {

constexpr const char* kLabelFont = "fonts/shop2.fnt";
constexpr float kPressedScale = 1.08f;
// The heart, the coin and the timer are shrunk to fit the panel's height,
// so that "99:59" clears the heart and the plus button.
constexpr float kHeartScale = 0.7f;
constexpr float kCoinScale = 0.5f;
constexpr float kTimerScale = 0.85f;
// Drawing orders of the panels and side buttons, all under the dialogs (0 and up).
constexpr int kPanelZ = -6, kNumberZ = -5, kHeartZ = -4, kPlusZ = -3, kOverHeartZ = -2;
constexpr int kDialogZ = 100;

// Side buttons stand against the left or the right edge of the window.
void atLeft(Node* button, float gap, float y) { button->setPosition(button->getBoundingBox().size.width / 2 + gap, y); }
void atRight(Node* button, float y) {
  button->setPosition(Director::getInstance()->getVisibleSize().width - button->getBoundingBox().size.width / 2, y);
}

Sprite* hudSprite(const std::string& picture) { return Sprite::createWithSpriteFrame(ui::loadPicture(picture)); }

}  // namespace

InterFaceLayer* InterFaceLayer::create() { return ui::finishCreate(new InterFaceLayer()); }

bool InterFaceLayer::init() {
  if (!Layer::init()) return false;
  setName("InterFaceLayer");
  buildPanels();
  buildSideButtons();
  buildSettings();
  showStarBadge();
  askForGoldVideo();
  updata(0);
  schedule([this](float dt) { updata(dt); }, kRefreshSeconds, "updata");
  auto* keys = EventListenerKeyboard::create();
  keys->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
  return true;
}

void InterFaceLayer::onExit() {
  if (InterFaceScene::myInterFaceLayer == this) InterFaceScene::myInterFaceLayer = nullptr;
  Layer::onExit();
}

// A button that grows a little under the finger and acts when it is lifted.
ui::Button* InterFaceLayer::sideButton(const std::string& name, const std::string& picture, float scale,
                                       void (InterFaceLayer::*tapped)()) {
  ui::Button* button = ui::Button::create(picture);
  button->setName(name);
  button->setScale(scale);
  button->addTouchEventListener([this, scale, tapped](ui::Widget* sender, ui::Widget::TouchEventType type) {
    using T = ui::Widget::TouchEventType;
    if (type == T::Began) sender->setScale(scale * kPressedScale);
    if (type == T::Ended || type == T::Canceled) sender->setScale(scale);
    if (type != T::Ended) return;
    AudioSystem::PlaySound_BtnClick();
    (this->*tapped)();
  });
  return button;
}

Sprite* InterFaceLayer::badge(ui::Button* on, float inset, float scale) {
  Sprite* mark = hudSprite("imgs/ONE.png");
  const Size size = on->getContentSize();
  mark->setPosition(size.width - inset, size.height - inset);
  mark->setScale(scale);
  mark->setVisible(false);
  on->addChild(mark, 1);
  return mark;
}

// The panels' pictures, numbers and plus buttons are siblings placed on the
// panel rather than its children, drawn in groups by the picture they come
// from (panels and numbers share one page), so the layer costs few batches.
// All of it lies below drawing order 0, where the dialogs go.
void InterFaceLayer::buildPanels() {
  const Size window = Director::getInstance()->getVisibleSize();
  const Vec2 livesAt = hudPanel("map_lives", Vec2(150, window.height - 50), 170, &InterFaceLayer::openLives);
  const float half = getChildByName("map_lives")->getContentSize().height / 2;
  Sprite* heart = hudSprite("btn_live.png");
  heart->setPosition(livesAt + Vec2(0, 28));
  heart->setScale(kHeartScale);
  addChild(heart, kHeartZ);
  livesLabel = hudNumber("map_lives_count", heart->getPosition(), kOverHeartZ);
  livesLabel->setScale(0.8f);
  timerLabel = hudNumber("map_lives_timer", livesAt + Vec2(90, half), kNumberZ);
  timerLabel->setScale(kTimerScale);

  const Vec2 goldAt =
      hudPanel("map_gold", Vec2(window.width - 150, window.height - 50), 160, &InterFaceLayer::openShopGold);
  Sprite* coin = hudSprite("gold_logo.png");
  coin->setPosition(goldAt + Vec2(0, 28));
  coin->setScale(kCoinScale);
  addChild(coin, kPlusZ);
  goldLabel = hudNumber("map_gold_count", goldAt + Vec2(90, half), kNumberZ);
}

// A wooden panel centred at `centre` with its plus button `plusX` along it;
// both open the same dialog. Returns the panel's lower left corner.
Vec2 InterFaceLayer::hudPanel(const std::string& name, Vec2 centre, float plusX, void (InterFaceLayer::*tapped)()) {
  ui::Button* panel = sideButton(name, "imgs/wkBG.png", 1.f, tapped);
  panel->setPosition(centre);
  addChild(panel, kPanelZ);
  const Size size = panel->getContentSize();
  const Vec2 corner = centre - Vec2(size.width / 2, size.height / 2);
  ui::Button* plus = sideButton(name + "_plus", "addBtn.png", 1.f, tapped);
  plus->setPosition(corner + Vec2(plusX, 28));
  addChild(plus, kPlusZ);
  return corner;
}

Label* InterFaceLayer::hudNumber(const std::string& name, Vec2 at, int z) {
  Label* number = Label::createWithBMFont(kLabelFont, "");
  number->setName(name);
  number->setPosition(at);
  addChild(number, z);
  return number;
}

void InterFaceLayer::buildSideButtons() {
  ui::Button* stars = sideButton("map_stars", "imgs/main_star.png", 0.84f, &InterFaceLayer::openStars);
  atLeft(stars, 20, 1100);
  addChild(stars, kPanelZ);
  starBadge = badge(stars, 30, 10.f / 7.f);
  if (!readSetting(SaveKey::FirstBuySuperSell)) {
    ui::Button* gift = sideButton("map_gift", "superl_mapbtn.png", 0.84f, &InterFaceLayer::openGift);
    atLeft(gift, 10, 950);
    addChild(gift, kPanelZ, MapTag::GiftButton);
  }
  ui::Button* shop = sideButton("map_shop", "main_shop.png", 1.f, &InterFaceLayer::openShop);
  atRight(shop, 1150);
  addChild(shop, kPanelZ);
  ui::Button* pack = sideButton("map_backpack", "main_package.png", 1.f, &InterFaceLayer::MyBackPackClick);
  atRight(pack, 1000);
  addChild(pack, kPanelZ);
  backpackBadge = badge(pack, 20, 1.f);
  ui::Button* daily = sideButton("map_daily", "main_dailyReward.png", 1.f, &InterFaceLayer::openCheckIn);
  atRight(daily, 850);
  addChild(daily, kPanelZ);
  dailyBadge = badge(daily, 20, 1.f);
}

// A star reward waiting: the badge, and on a day the check-in is already
// taken the star dialog opens by itself (instead of the level start).
void InterFaceLayer::showStarBadge() {
  if (!StarLayer::nextTierReachable()) return;
  starBadge->setVisible(true);
  if (StarLayer::shouldPopUp()) {
    InterFaceScene::IsPopBegin = false;
    AudioSystem::PlaySound_BtnClick();
    openStars();
  }
}

void InterFaceLayer::updata(float) {
  const LifeSystem* lives = LifeSystem::getInstance();
  livesLabel->setString(lives->countText());
  timerLabel->setString(lives->timerText());
  goldLabel->setString(std::to_string(GoldPropSystem::getInstance()->goldCount));
}

// ---- the dialogs of the side buttons -----------------------------------

void InterFaceLayer::openStars() {
  removeChildByTag(MapTag::Shop);
  starBadge->setVisible(false);
  addChild(MapDialogs::stars(), kDialogZ, MapTag::Stars);
}

void InterFaceLayer::openGift() { addChild(MapDialogs::gift(), kDialogZ, MapTag::Gift); }
void InterFaceLayer::openLives() { addChild(MapDialogs::buyLife(), 0, MapTag::BuyLife); }
void InterFaceLayer::openShop() { addChild(MapDialogs::shop(), 0, MapTag::Shop); }
void InterFaceLayer::openShopGold() { addChild(MapDialogs::shopGold(), 0, MapTag::Shop); }

void InterFaceLayer::MyBackPackClick() {
  backpackBadge->setVisible(false);
  addChild(MapDialogs::backpack(), 0, MapTag::Backpack);
}

void InterFaceLayer::openCheckIn() {
  dailyBadge->setVisible(false);
  addChild(MapDialogs::checkIn(), kDialogZ, MapTag::CheckIn);
}

void InterFaceLayer::openHelp() {
  SDKUtil::getInstance()->addUserEvent("Pause", "gone");
  addChild(MapDialogs::help(), kDialogZ, MapTag::Help);
}

// ---- the back key ------------------------------------------------------

// Closes the first open dialog, looking over the map scene before this layer.
bool InterFaceLayer::closeOneDialog() {
  Scene* scene = InterFaceScene::myScene;
  for (int tag : {MapTag::Shop, MapTag::BuyLife, MapTag::LevelStart}) {
    if (Node* dialog = scene ? scene->getChildByTag(tag) : nullptr) {
      dialog->removeFromParent();
      return true;
    }
  }
  for (int tag :
       {MapTag::Shop, MapTag::BuyLife, MapTag::CheckIn, MapTag::Stars, MapTag::Help, MapTag::Backpack, MapTag::Gift}) {
    if (Node* dialog = getChildByTag(tag)) {
      dialog->removeFromParent();
      return true;
    }
  }
  return false;
}

void InterFaceLayer::onKeyReleased(KeyCode key, Event*) {
  if (key != KeyCode::Back) return;
  AudioSystem::PlaySound_BtnClick();
  if (closeOneDialog()) return;
  if (settingsOpen) {
    closeSettings();
    return;
  }
  SDKUtil::getInstance()->addADmengEvent("EXIT");
}
