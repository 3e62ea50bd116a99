/*
 * Shows the owned items as buttons in the slots of a loaded panel and lets the player read about
 * one, watch it at work or use it. initUi builds the panel and calls initPackage, which fills
 * kinds and counts side by side, so that entry i of both belongs to slots[i]. A tap on an item
 * reaches MenuPackageCallBack, which opens the single bubble; the bubble's button reaches
 * MenuPackageActionCallBack, which adds a demonstration board or calls useLifeItem. Of these
 * methods only useLifeItem changes the inventory, and it keeps the shown counts of the two life
 * items in step.
 */
#include "game/progress/package_layer_two.h"

#include <string>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/ui/image_view.h"
#include "engine/ui/make.h"
#include "engine/ui/text.h"
#include "game/app/audio_system.h"
#include "game/progress/dialog_parts.h"
#include "game/progress/economy_show.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/life_system.h"
#include "game/progress/prop_demo_link.h"
#include "game/progress/swallow_layer.h"

using namespace engine;

namespace {

// The counter is a pointer to member, so one loop can read every item's count from the inventory
// without a case per item.
struct Kind {
  int GoldPropSystem::*count;
  const char* picture;
  const char* title;
  const char* text;
  int demonstration;  // 0: a life item, used instead
};

// The row number is the kind. kLifeBottle, kLifeHeart and the mirrored test for kinds 2 and 5 rely
// on this order, and the slots fill in it, so moving a row means changing those too. The last
// column is a numbering of its own: the jar is kind 1 but demonstration 7.
const Kind kKinds[PackageLayerTwo::kSlots] = {
    {&GoldPropSystem::bombCount, "btn_bomb.png", "bomb", "add 1 level to\ngems around it", 1},
    {&GoldPropSystem::jarCount, "btn_jar.png", "Magic Jar", "collect gems of\nthe same colors", 7},
    {&GoldPropSystem::crossCount, "btn_cross.png", "mana cross", "add 1 level to\ngems within the\ncrossing zone", 3},
    {&GoldPropSystem::torchCount, "btn_torch.png", "torch", "make the gem\nto Level 6", 6},
    {&GoldPropSystem::hammerCount, "btn_hammer.png", "hammer", "erase any gem\nor blocking item", 5},
    {&GoldPropSystem::wandCount, "btn_wand.png", "Magic Wand", "add 1 level to\ngems of the\nsame color", 4},
    {&GoldPropSystem::potionsCount, "btn_potions.png", "Potions", "add 1 level to\nall gems of\nthe same color", 2},
    {&GoldPropSystem::lifeBottleCount, "btn_lives.png", "lives\nmedicine", "add 5 lives", 0},
    {&GoldPropSystem::lifeHeartCount, "btn_live.png", "life", "add 1 life", 0},
};

// Tags of the life items' buttons and count labels in their slots.
const int kBottleButtonTag = 7, kBottleLabelTag = 8, kHeartButtonTag = 9, kHeartLabelTag = 10;

// Cuts the last four characters, so each picture in the table must end in a three-letter extension
// with its dot.
std::string buttonName(int kind) {
  std::string picture = kKinds[kind].picture;
  return picture.substr(0, picture.size() - 4);  // "btn_bomb"
}

}  // namespace

// A kind outside the table gives an empty string instead of a read past its end.
const char* PackageLayerTwo::kindPicture(int kind) { return kind >= 0 && kind < kSlots ? kKinds[kind].picture : ""; }

PackageLayerTwo* PackageLayerTwo::create() { return ui::finishCreate(new PackageLayerTwo()); }

bool PackageLayerTwo::init() {
  if (!Layer::init()) return false;
  setDialog(true);
  visibleSize = Director::getInstance()->getVisibleSize();
  addChild(SwallowLayer::create(), 0, SwallowLayer::kTag);
  initUi();
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

// Closes the bubble on a touch that reaches the layer itself. The true claims the touch, and since
// the listener swallows, it goes no further down.
bool PackageLayerTwo::onTouchBegan(Touch*, Event*) {
  closeBubble();
  return true;
}

// Items with a count of zero or less are left out and the later ones move up: with 3 bombs, no jar
// and 2 crosses, kinds becomes {0, 2} and counts {3, 2}, so the cross stands in slot 1. Clearing
// first keeps a repeated call from appending the same items again.
void PackageLayerTwo::initPackage() {
  kinds.clear();
  counts.clear();
  GoldPropSystem* inventory = GoldPropSystem::getInstance();
  for (int kind = 0; kind < kSlots; ++kind) {
    const int count = inventory->*(kKinds[kind].count);
    if (count <= 0) continue;
    kinds.push_back(kind);
    counts.push_back(count);
  }
}

void PackageLayerTwo::initUi() {
  root_ = ui::loadLayout("csb/PackageLayer.csb");
  root_->setAnchorPoint(Vec2(0.5f, 0.5f));
  root_->setPosition(visibleSize.width / 2, visibleSize.height / 2);
  addChild(root_, 2);
  root_->setScale(0.8f);
  // The panel starts at 0.8 and grows a little past full size before it settles at 1.
  root_->runAction(EaseBackOut::create(ScaleTo::create(0.25f, 1.f)));
  panel = ui::findNode(root_, "Package_bg");
  if (Node* place = ui::findNode(panel, "Package_txt")) {
    Sprite* title = economyPicture("imgs/Package_txt.png");
    title->setPosition(place->getPosition());
    panel->addChild(title, 1);
  }
  onRelease(ui::findNode<ui::Widget>(panel, "Button_close"), 1.1f, [this] { close(); });
  onBackKey(this, [this] { close(); });
  for (int i = 0; i < kSlots; ++i) slots[i] = ui::findNode(panel, "Button_" + std::to_string(i));

  initPackage();
  for (std::size_t i = 0; i < kinds.size() && i < static_cast<std::size_t>(kSlots); ++i) {
    Node* slot = slots[i];
    // A slot missing from the layout drops its item but does not shift the others, which keeps
    // kinds[i] matched with slots[i].
    if (!slot) continue;
    const int kind = kinds[i];
    const Size size = slot->getContentSize();
    auto* item = ui::Button::create(kKinds[kind].picture);
    item->setName(buttonName(kind));
    item->setPosition(size.width / 2, size.height / 2);
    item->setEnabled(true);
    // Only the life items get tags, because useLifeItem has to find their button and label again
    // when the count falls.
    if (kind == kLifeBottle) item->setTag(kBottleButtonTag);
    if (kind == kLifeHeart) {
      item->setScale(1.5f);
      item->setTag(kHeartButtonTag);
    }
    // kind is captured by value, since the local variable is gone by the time the button is
    // tapped.
    item->addClickEventListener([this, kind](ui::Widget* sender) { MenuPackageCallBack(sender, kind); });
    slot->addChild(item, 1);
    slotButtons.push_back(item);

    auto* label = ui::BitmapText::create(std::to_string(counts[i]), "fonts/font1.fnt");
    label->setPosition(size.width * 0.75f, size.height * 0.2f);
    slot->addChild(label, 3);
    if (kind == kLifeBottle) {
      label->setTag(kBottleLabelTag);
      lifeBottleShown = counts[i];
    }
    if (kind == kLifeHeart) {
      label->setTag(kHeartLabelTag);
      lifeHeartShown = counts[i];
    }
  }
}

void PackageLayerTwo::closeBubble() {
  if (!bubble) return;
  bubble->removeFromParent();
  // The pointer is cleared because the removed node may be freed; a null bubble means none is
  // open, which makes a further call harmless.
  bubble = nullptr;
}

void PackageLayerTwo::MenuPackageCallBack(ui::Widget* item, int kind) {
  AudioSystem::PlaySound_BtnClick();
  closeBubble();
  Node* slot = item->getParent();
  if (!slot || !panel) return;
  // The cross and the wand open their bubble to the left, mirrored; what
  // is written in it is mirrored back so that it reads normally.
  const bool mirrored = kind == 2 || kind == 5;
  Sprite* box = economyPicture("Package_message.png");
  box->setPosition(slot->getPosition() + Vec2(mirrored ? -120.f : 120.f, 10.f));
  if (mirrored) box->setScaleX(-1.f);
  panel->addChild(box, 10);
  bubble = box;
  // Ten points past the centre in the box's own coordinates, which is to the right on a plain
  // bubble and to the left on a mirrored one.
  const float middle = box->getContentSize().width / 2 + 10;
  const float unmirror = mirrored ? -1.f : 1.f;

  auto* title = ui::Text::create(kKinds[kind].title, "fonts/w9_BG.ttf", 26);
  title->setTextColor(Color4B(255, 243, 63, 255));
  title->setPosition(middle, 160);
  title->setScaleX(unmirror);
  box->addChild(title);
  auto* text = ui::Text::create(kKinds[kind].text, "fonts/w9_BG.ttf", 18);
  text->setPosition(middle, 105);
  text->setScaleX(unmirror);
  box->addChild(text);
  const bool life = kKinds[kind].demonstration == 0;
  auto* action = ui::Button::create(life ? "imgs/Package_btnuse.png" : "imgs/Package_btnplay.png");
  action->setName(life ? "Package_btnuse" : "Package_btnplay");
  action->setPosition(middle, 40);
  action->setScaleX(unmirror);
  action->addClickEventListener([this, kind](ui::Widget* sender) { MenuPackageActionCallBack(sender, kind); });
  box->addChild(action);
}

void PackageLayerTwo::MenuPackageActionCallBack(ui::Widget*, int kind) {
  AudioSystem::PlaySound_BtnClick();
  if (kKinds[kind].demonstration > 0) {
    Node* board = createPropDemonstration(kKinds[kind].demonstration);
    board->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(board, 11);
    // The bubble is only hidden under the board; the pointer stays set until the next closeBubble
    // removes it.
    if (bubble) bubble->setVisible(false);
    return;
  }
  useLifeItem(kind);
}

// A bottle fills the lives (or, while lives are unlimited, starts the two
// hours again); a heart adds one. Neither is saved here: the decrement
// reaches the store with the next save of the inventory.
void PackageLayerTwo::useLifeItem(int kind) {
  GoldPropSystem* inventory = GoldPropSystem::getInstance();
  LifeSystem* lives = LifeSystem::getInstance();
  const bool bottle = kind == kLifeBottle;
  // References, so the subtractions below change the inventory's counter and this layer's shown
  // count themselves, whichever item was chosen.
  int& owned = bottle ? inventory->lifeBottleCount : inventory->lifeHeartCount;
  int& shown = bottle ? lifeBottleShown : lifeHeartShown;
  // Both counts must be positive before anything changes, as the shown one dates from the opening
  // and the inventory may have moved since.
  if (owned <= 0 || shown <= 0) return;
  owned -= 1;
  // With a maximum of 8 and 3 lives left, a bottle calls addLife(5).
  if (bottle) {
    if (lives->regenerating)
      lives->addLife(lives->getMaxLife() - lives->getLife());
    else
      lives->setTimeNow();
  } else {
    lives->addLife(1);
  }

  Sprite* heart = economyPicture("btn_live.png");
  heart->setScale(0.1f);
  heart->setPosition(visibleSize.width / 2, visibleSize.height / 2);
  if (bottle) {
    auto* five = ui::BitmapText::create("5", "fonts/font1.fnt");
    five->setPosition(heart->getContentSize().width, 10);
    heart->addChild(five);
  }
  addChild(heart, 12);
  // The heart pops up in the centre, flies towards the upper left and removes itself after 0.95
  // seconds, so no pointer to it is kept.
  heart->runAction(Sequence::create(ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.15f, 1.f),
                                    MoveTo::create(0.5f, Vec2(visibleSize.width / 2 - 300, visibleSize.height - 60)),
                                    RemoveSelf::create()));

  shown -= 1;
  // The lists are not rebuilt here, so a used-up item leaves its slot empty and the other items
  // keep their places.
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i] != kind || !slots[i]) continue;
    Node* button = slots[i]->getChildByTag(bottle ? kBottleButtonTag : kHeartButtonTag);
    auto* label = slots[i]->getChildByTag<ui::BitmapText>(bottle ? kBottleLabelTag : kHeartLabelTag);
    // After the last one the bubble closes too, as its use button has nothing left to spend;
    // otherwise it stays open for another use.
    if (shown <= 0) {
      if (button) button->setVisible(false);
      if (label) label->setVisible(false);
      closeBubble();
    } else if (label) {
      label->setString(std::to_string(shown));
    }
  }
}

void PackageLayerTwo::close() {
  // The close button and the back key both lead here, and the layer lives on while it shrinks, so
  // the flag stops a second call from starting the sequence again.
  if (closing_) return;
  closing_ = true;
  removeChildByTag(SwallowLayer::kTag);
  root_->runAction(Sequence::create(ScaleTo::create(0.2f, 0.2f), CallFunc::create([this] { removeFromParent(); })));
}
