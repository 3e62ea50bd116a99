/*
 * Builds the level start dialog from a layout file, fills it with the player's saved progress and
 * turns taps into purchases, booster choices or the start of the level. `init` finds the panel,
 * buttons and slots first, because the steps after it work on those stored pointers. A booster
 * choice lives in three places that change together: `boosterSelected`, a static flag of
 * `KernelGame` and a saved setting. Stock and lives are only charged in `playTapped`, which then
 * hands over to `ReplaceScene` for the heart animation and the change of screen.
 */
#include "game/app/game_start_layer.h"

#include <string>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/fx/armature.h"
#include "engine/res/label.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/make.h"
#include "game/app/audio_system.h"
#include "game/app/interface_scene.h"
#include "game/app/map_dialogs.h"
#include "game/board/game_scene.h"
#include "game/board/kernel_game.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/dialog_parts.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/life_system.h"
#include "game/progress/settings.h"
#include "game/progress/shop_buy_grop_layer.h"
#include "game/progress/swallow_layer.h"

using namespace engine;

namespace {

using TouchType = ui::Widget::TouchEventType;

// "maxlevel" from which each slot is shown unlocked.
constexpr int kUnlockLevel[GameStartLayer::kSlots] = {9, 12, 21, 22, 23};
// The props of the two buy-only slots: hammer, magic wand.
constexpr int kToolProp[2] = {21, 23};

// The three boosters, slots 3 to 5: potions, bomb, mana cross.
struct Booster {
  // Key for both the stock lookup in `countOfProp` and the buy-one dialog.
  int propId;
  bool* flag;  // what the play screen reads as it sets up the board
  SettingKey<bool> selection;
  // Once this is true the bubble stays away for good; `boosterTapped` sets it on the first tap on
  // the hint level.
  SettingKey<bool> firstUse;
  int hintLevel;
};
// The order matters: index b also selects `boosterSelected[b]`, slot `kFirstBoosterSlot + b` and
// the `chosen` entries in `ReplaceScene`. Reordering the rows means changing those too.
const Booster kBoosters[3] = {
    {24, &KernelGame::Buy_CatalystPrower, SaveKey::SelectedPotions, SaveKey::AlreadyUsePotions, 21},
    {27, &KernelGame::Buy_BombPrower, SaveKey::SelectedBomb, SaveKey::AlreadyUseBomb, 22},
    {25, &KernelGame::Buy_CrossPrower, SaveKey::SelectedCross, SaveKey::AlreadyUseCross, 23},
};
// Counted from 0, so boosters 0, 1 and 2 sit in slots 2, 3 and 4, whose widgets are named "img3",
// "img4" and "img5".
constexpr int kFirstBoosterSlot = 2;

constexpr int kLayoutZ = 1;
constexpr int kBuyOneZ = 3;
constexpr int kHintZ = 100;
constexpr float kPressedScale = 1.05f;
constexpr int kNewPlayerBelow = 5;  // "maxlevel" below which close is hidden
constexpr float kStarDrop = 500.f;
// With `kStarMove` added, the stars land after 0.7, 0.6 and 0.8 seconds, so the middle one arrives
// first.
constexpr float kStarDelay[3] = {0.5f, 0.4f, 0.6f};
constexpr float kStarMove = 0.2f;
constexpr float kHeartFly = 0.5f;
constexpr float kHeartWait = 0.5f;
const char* const kHintText = "You've got a \nnew item and \nclick to use.";

Node* buyOneDialog(int propId) { return ShopBuyGropLayer::create(propId, 1.0f); }

// `at` is in the parent's coordinates, and the hand is its child, so hiding or removing the parent
// takes the hand with it.
void pointingHand(Node* parent, const Vec2& at, float scale) {
  Armature* hand = Armature::create("NewAnimation");
  hand->setPosition(at);
  hand->setScale(scale);
  hand->playWithIndex(1, 1);
  parent->addChild(hand, kHintZ);
}

}  // namespace

GameStartLayer* GameStartLayer::create(int level) { return ui::finishCreate(new GameStartLayer(level)); }

bool GameStartLayer::init() {
  if (!Layer::init()) return false;
  setName("GameStartLayer");
  setDialog(true);  // the driver's trace shows it open and close
  visibleSize = Director::getInstance()->getVisibleSize();
  addChild(SwallowLayer::create(), 0, SwallowLayer::kTag);
  onBackKey(this, [this] { closeTapped(); });
  // The play screen's booster flags always equal this dialog's selection.
  boosterSelected = {false, false, false};
  // These flags are static and outlive a dialog, so without the reset a choice made in an earlier
  // one would carry over to this level.
  KernelGame::Buy_CatalystPrower = KernelGame::Buy_BombPrower = KernelGame::Buy_CrossPrower = false;

  layout = ui::loadLayout("csb/StartLayer.csb");
  layout->setAnchorPoint(Vec2(0.5f, 0.5f));
  layout->setPosition(visibleSize.width / 2, visibleSize.height / 2);
  addChild(layout, kLayoutZ);
  openTimeline();

  panel = ui::findNode(layout, "start_bg");
  closeButton = ui::findNode<ui::Button>(panel, "Button_3");
  playButton = ui::findNode<ui::Button>(panel, "btn");
  addLabels();
  findSlots();
  for (int slot = 0; slot < kSlots; ++slot) unLock(kUnlockLevel[slot], slot);
  greetNewPlayer();
  showBoosterHint();
  installTapHandlers();
  dropStars();
  swallowAllTouches();
  return true;
}

// Both calls drive the same timeline: frames 0 to 20 at once, 30 to 31 after `kGlowAfter`.
// Lengthening the opening stretch means checking that delay as well.
void GameStartLayer::openTimeline() {
  ui::LayoutRoot* root = layout;
  root->timeline().play(0, 20, false, [] { SDKUtil::getInstance()->addUserEvent("start", "visible"); });
  scheduleOnce([root](float) { root->timeline().play(30, 31, false); }, kGlowAfter, "glow");
}

// Each label is a child of its text box, so its position counts from that box. A box absent from
// the layout costs only its own label.
void GameStartLayer::addLabels() {
  if (Node* box = ui::findNode(panel, "txt_level")) {
    Label* number = Label::createWithBMFont("fonts/level.fnt", std::to_string(level));
    number->setPosition(230, 35);
    box->addChild(number);
  }
  if (Node* box = ui::findNode(panel, "txt_score")) {
    Label* score = Label::createWithBMFont("fonts/shop2.fnt", std::to_string(readSetting(SaveKey::LevelScore, level)));
    score->setPosition(230, 18);
    box->addChild(score);
  }
}

// Widget names count from 1 and slots from 0: `slots[0]` gets "img1", "Btn1", "bg1" and "lockt1".
// A pointer may be null, so the code that uses a slot tests it first.
void GameStartLayer::findSlots() {
  for (int i = 0; i < kSlots; ++i) {
    const std::string n = std::to_string(i + 1);
    slots[i].picture = ui::findNode<ui::Widget>(panel, "img" + n);
    slots[i].frame = ui::findNode<ui::Button>(panel, "Btn" + n);
    slots[i].background = ui::findNode(panel, "bg" + n);
    slots[i].lock = ui::findNode(panel, "lockt" + n);
  }
}

// Does nothing for a slot out of range or a level not reached yet. With "maxlevel" 12, `init`
// unlocks slots 0 and 1 (levels 9 and 12) and leaves the boosters as the layout has them.
void GameStartLayer::unLock(int atLevel, int slot) {
  if (slot < 0 || slot >= kSlots || readSetting(SaveKey::MaxLevel) < atLevel) return;
  Slot& s = slots[slot];
  if (s.lock) s.lock->setVisible(false);
  // The casts give the braced list one element type; with mixed pointer types the loop would not
  // compile.
  for (Node* shown : {static_cast<Node*>(s.picture), s.background, static_cast<Node*>(s.frame)})
    if (shown) shown->setVisible(true);
}

// The limit is exclusive: at "maxlevel" 4 the close button hides and the hand points at play, at 5
// neither happens.
void GameStartLayer::greetNewPlayer() {
  if (readSetting(SaveKey::MaxLevel) >= kNewPlayerBelow) return;
  if (closeButton) closeButton->setVisible(false);
  if (playButton) pointingHand(playButton, Vec2(playButton->getContentSize().width, 10), 1.f);
}

// The three hint levels differ, so at most one booster gets a bubble each time the dialog opens.
void GameStartLayer::showBoosterHint() {
  for (int b = 0; b < 3; ++b) {
    const Booster& booster = kBoosters[b];
    if (level != booster.hintLevel || readSetting(booster.firstUse)) continue;
    if (playButton) playButton->setVisible(false);
    if (closeButton) closeButton->setVisible(false);
    ui::Widget* picture = slots[kFirstBoosterSlot + b].picture;
    if (!picture) continue;
    const Size slotSize = picture->getContentSize();
    Sprite* bubble = Sprite::create("imgs/startHelp.png");
    bubble->setPosition(slotSize.width / 2, slotSize.height + 100);
    // The text and the hand hang on the bubble, so `boosterTapped` clears the whole hint by
    // removing this one tag.
    picture->addChild(bubble, kHintZ, kHintTag);
    const Vec2 centre(bubble->getContentSize().width / 2, bubble->getContentSize().height / 2);
    Label* text = Label::createWithTTF(kHintText, "w9_BG.ttf", 24);
    text->setTextColor(Color4B(255, 255, 255, 255));
    text->setAlignment(TextHAlign::Center);
    text->setPosition(centre.x, centre.y + 10);
    bubble->addChild(text);
    pointingHand(bubble, Vec2(centre.x + 55, centre.y - 220), 0.8f);
  }
}

// Picture and frame of a slot lead to the same `slotTapped`, so either may be hit. Only a touch
// that ends on the widget acts; a canceled one just restores the size.
void GameStartLayer::installTapHandlers() {
  for (int i = 0; i < kSlots; ++i) {
    if (ui::Widget* picture = slots[i].picture)
      picture->addTouchEventListener([this, i](ui::Widget* sender, TouchType type) {
        if (type == TouchType::Began) sender->setScale(kPressedScale);
        if (type == TouchType::Ended || type == TouchType::Canceled) sender->setScale(1.f);
        if (type == TouchType::Ended) slotTapped(i);
      });
    if (ui::Button* frame = slots[i].frame)
      frame->addTouchEventListener([this, i](ui::Widget*, TouchType type) {
        if (type == TouchType::Ended) slotTapped(i);
      });
  }
  if (closeButton)
    closeButton->addTouchEventListener([this](ui::Widget* sender, TouchType type) {
      if (type == TouchType::Began) sender->setScale(kPressedScale);
      if (type == TouchType::Ended || type == TouchType::Canceled) sender->setScale(1.f);
      if (type == TouchType::Ended) closeTapped();
    });
  if (playButton)
    playButton->addTouchEventListener([this](ui::Widget*, TouchType type) {
      if (type == TouchType::Ended) playTapped();
    });
}

// Three stars drop whatever the result; those beyond the best are fully transparent. With a best
// of 2 the opacities are 255, 255 and 0.
void GameStartLayer::dropStars() {
  const int best = readSetting(SaveKey::LevelStars, level);
  for (int i = 1; i <= 3; ++i) {
    Node* place = ui::findNode(panel, "star" + std::to_string(i));
    if (!place) continue;
    const Vec2 centre(place->getContentSize().width / 2, place->getContentSize().height / 2);
    Sprite* star = Sprite::create("imgs/star_" + std::to_string(i) + ".png");
    star->setPosition(centre.x, centre.y + kStarDrop);
    star->setOpacity(i <= best ? 255 : 0);
    place->addChild(star);
    star->runAction(Sequence::create(DelayTime::create(kStarDelay[i - 1]), MoveTo::create(kStarMove, centre)));
  }
}

void GameStartLayer::swallowAllTouches() {
  takeEveryTouch(this);
}

// `slot` must lie in 0 to 4, as it is used as an index: 0 and 1 pick from `kToolProp`, 2 to 4
// become boosters 0 to 2.
void GameStartLayer::slotTapped(int slot) {
  if (slot >= kFirstBoosterSlot) {
    boosterTapped(slot - kFirstBoosterSlot);
    return;
  }
  // The hammer and the wand are bought here, never taken into the level:
  // the tap opens the buy-one dialog and leaves the inventory alone.
  AudioSystem::PlaySound_BtnClick();
  addChild(buyOneDialog(kToolProp[slot]), kBuyOneZ);
}

void GameStartLayer::boosterTapped(int b) {
  const Booster& booster = kBoosters[b];
  Slot& slot = slots[kFirstBoosterSlot + b];
  AudioSystem::PlaySound_BtnClick();
  // This runs before the stock check, so the first tap ends the hint and brings play back even
  // when the player owns none and gets the buy dialog.
  if (level == booster.hintLevel && !readSetting(booster.firstUse)) {
    writeSetting(booster.firstUse, true);
    if (playButton) playButton->setVisible(true);
    if (slot.picture) slot.picture->removeChildByTag(kHintTag);
    if (closeButton) closeButton->setVisible(false);
    // The booster the bubble pointed at stays as chosen for this level.
    if (slot.picture) slot.picture->setTouchEnabled(false);
    if (slot.frame) slot.frame->setTouchEnabled(false);
  }
  // The pointer leads to the stored count itself, which `playTapped` lowers through it. Null is
  // treated like an empty stock.
  const int* owned = GoldPropSystem::getInstance()->countOfProp(booster.propId);
  if (!owned || *owned < 1) {
    addChild(buyOneDialog(booster.propId), kBuyOneZ);
    return;
  }
  // A tap toggles the choice and leaves the stock untouched, so a second tap undoes it at no cost.
  const bool selected = !boosterSelected[b];
  boosterSelected[b] = selected;
  *booster.flag = selected;
  if (slot.frame) slot.frame->setHighlighted(selected);
  writeSetting(booster.selection, selected);
}

// Removal from the parent comes last because it may destroy this layer; no member may be used
// after it.
void GameStartLayer::closeTapped() {
  removeChildByTag(SwallowLayer::kTag);
  removeFromParent();
}

void GameStartLayer::playTapped() {
  AudioSystem::PlaySound_BtnClick();
  LifeSystem* lives = LifeSystem::getInstance();
  const bool normalMode = lives->regenerating;
  // Play is refused only when both ordinary lives and life hearts are gone: 0 lives with 1 heart
  // still goes on. Returning here, before anything is written, keeps the chosen boosters and the
  // stock as they were.
  if (normalMode && readSetting(SaveKey::LifeBare) < 1 && GoldPropSystem::getInstance()->lifeHeartCount < 1) {
    Node* map = getScene() ? static_cast<Node*>(getScene()) : getParent();
    if (map) map->addChild(MapDialogs::buyLife(), kZOrder, kBuyLifeTag);
    return;
  }
  // Only the saved choices are cleared here; the loop below still works from `boosterSelected`.
  for (const Booster& booster : kBoosters) writeSetting(booster.selection, false);
  GoldPropSystem* inventory = GoldPropSystem::getInstance();
  bool taken = false;
  for (int b = 0; b < 3; ++b) {
    if (!boosterSelected[b]) continue;
    // The count is read again because it may have dropped since the booster was chosen.
    int* owned = inventory->countOfProp(kBoosters[b].propId);
    if (owned && *owned > 0) {
      --*owned;
      taken = true;
    } else {
      // Spent meanwhile: the board gets only what was paid for.
      boosterSelected[b] = false;
      *kBoosters[b].flag = false;
    }
  }
  if (taken) inventory->SaveGoldPropSystemData();
  // The screen changes only after the heart animation, and another tap on play in that time would
  // charge a second life and more boosters.
  setSlotsTouchable(false);
  if (normalMode) {
    lives->addLife(-1);
    writeSetting(SaveKey::LivesSpent, readSetting(SaveKey::LivesSpent) + 1);
  }
  ReplaceScene();
}

void GameStartLayer::setSlotsTouchable(bool on) {
  for (Slot& s : slots) {
    if (s.picture) s.picture->setTouchEnabled(on);
    if (s.frame) s.frame->setTouchEnabled(on);
  }
  if (playButton) playButton->setTouchEnabled(on);
  if (closeButton) closeButton->setTouchEnabled(on);
}

void GameStartLayer::ReplaceScene() {
  if (readSetting(SaveKey::IsHaveLevelGuideOneNew)) writeSetting(SaveKey::IsHaveLevelGuideOneNew, false);
  Node* carrier = playButton ? static_cast<Node*>(playButton) : this;
  Sprite* heart = Sprite::create("imgs/play_live.png");
  heart->setPosition(-100, 900);
  carrier->addChild(heart);
  // Level and choices are copied so that the delayed callback reads no members of this dialog.
  const int startLevel = level;
  const std::array<bool, 3> chosen = boosterSelected;
  // The flight and the wait take 0.5 seconds each, so the new screen is built one second after the
  // tap.
  heart->runAction(Sequence::create(MoveTo::create(kHeartFly, Vec2(178, 72)), DelayTime::create(kHeartWait),
                                    CallFunc::create([startLevel, chosen] {
                                      writeSetting(SaveKey::Navigation, startLevel);
                                      KernelGame::curr_Level = startLevel;
                                      // The argument order differs from `kBoosters`: bomb,
                                      // potions, cross. Potions alone, {true, false, false}, is
                                      // passed as (false, true, false).
                                      KernelGame::setBoughtBoosters(chosen[1], chosen[0], chosen[2]);
                                      Scene* play = GameScene::createScene();
                                      // A level whose files cannot be read (logged) leaves
                                      // the player on the map rather than on a dead dialog.
                                      if (!play) play = InterFaceScene::createScene();
                                      Director::getInstance()->replaceScene(play);
                                    })));
}

void GameStartLayer::onExit() {
  // The flag keeps the "gone" event to one per dialog, even if the layer leaves a scene more than
  // once.
  if (!leftOnce_) {
    leftOnce_ = true;
    SDKUtil::getInstance()->addUserEvent("start", "gone");
  }
  Layer::onExit();
}
