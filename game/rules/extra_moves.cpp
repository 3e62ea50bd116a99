// The offer of five more moves for 32 gold, shown while five moves are left.
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/res/label.h"
#include "engine/ui/button.h"
#include "game/app/audio_system.h"
#include "game/board/kernel_game.h"
#include "game/board/play_tags.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/shop_layer.h"
#include "game/rules/rule_events.h"

using namespace engine;

namespace {
constexpr int kPrice = 32;

// Start position of the offer, 110 beyond the right edge of the visible area. The slide of -250 in
// ShowLeft5Moves brings it to 140 inside that edge: with a width of 720 it goes from 830 to 580.
Vec2 offerHome() {
  const Size vis = Director::getInstance()->getVisibleSize();
  return Vec2(vis.width + 110, 0.8f * vis.height - 80);
}
}  // namespace

// Builds the button on the first call and keeps it in rules.left5Button; later calls reuse it, so
// the listener is attached once.
void KernelGame::ShowLeft5Moves() {
  if (!rules.left5Button) {
    Node* screen = getParent() ? getParent() : this;
    auto* button = ui::Button::create("left5_Moves.png");
    button->setName("left5Button");
    button->setPosition(offerHome());
    button->addTouchEventListener([this](ui::Widget*, ui::Widget::TouchEventType t) {
      if (t == ui::Widget::TouchEventType::Ended) buyFiveMoves();
    });
    const Size size = button->getContentSize();
    Label* moves = Label::createWithBMFont("fonts/shop2.fnt", std::to_string(Game_Moves));
    moves->setScale(1.85f);
    moves->setPosition(0.12f * size.width + 18, 0.5f * size.height - 5);
    moves->setTag(playTags::kOfferMovesLabel);
    button->addChild(moves);
    screen->addChild(button, 30);
    rules.left5Button = button;
  } else {
    if (auto* moves = rules.left5Button->getChildByTag<Label>(playTags::kOfferMovesLabel))
      moves->setString(std::to_string(Game_Moves));
    // The slide-out covers 220, not 250, so it ends 30 short of the start position. Without this
    // reset each further showing would come to rest 30 further left.
    rules.left5Button->setPosition(offerHome());
    rules.left5Button->setVisible(true);
  }
  rules.left5Button->runAction(MoveBy::create(0.5f, Vec2(-250, 0)));
}

void KernelGame::RemoveLeft5Moves() {
  if (!rules.left5Button) return;
  // While a running level has one to four moves left, the offer stays and just counts down. At 0,
  // at 5 or more, or once the level has stopped, it slides out and is hidden.
  if (Game_Moves >= 1 && Game_Moves <= 4 && levelRunning) {
    if (auto* moves = rules.left5Button->getChildByTag<Label>(playTags::kOfferMovesLabel))
      moves->setString(std::to_string(Game_Moves));
    return;
  }
  rules.left5Button->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(220, 0)), Hide::create()));
}

void KernelGame::buyFiveMoves() {
  AudioSystem::PlaySound_BtnClick();
  GoldPropSystem* inventory = GoldPropSystem::getInstance();
  if (inventory->goldCount < kPrice) {
    // Not enough gold: the shop opens over the play screen.
    Node* screen = getParent();
    Node* host = screen && screen->getParent() ? screen->getParent() : (screen ? screen : this);
    host->addChild(ShopLayer::create(), 10000);
    ruleEvent("five_moves", {{"bought", 0}, {"gold", inventory->goldCount}});
    return;
  }
  // With one to four moves left the offer stays on screen (RemoveLeft5Moves).
  const bool offerStays = rules.left5Button && Game_Moves >= 1 && Game_Moves <= 4 && levelRunning;
  // This must run before the moves are added, since it decides by the old count. With 3 moves left
  // the offer stays and then shows 8; tested after the addition, 8 would send it away.
  RemoveLeft5Moves();
  inventory->goldCount -= kPrice;
  inventory->SaveGoldPropSystemData();
  Game_Moves += 5;
  RefreshMoveLab();
  // An offer that stays shows the moves the player has now, not those before.
  if (offerStays)
    if (auto* moves = rules.left5Button->getChildByTag<Label>(playTags::kOfferMovesLabel))
      moves->setString(std::to_string(Game_Moves));
  ruleEvent("five_moves", {{"bought", 1}, {"gold", inventory->goldCount}});
}
