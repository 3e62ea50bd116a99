/*
 * Runs the coin flight as one action sequence on an overlay added to the dialog, and pays the gold
 * in the callback that ends it, 0.3 + 0.5 = 0.8 s after the start.
 */
#include "game/rules/video_gold.h"

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/sprite.h"
#include "game/app/audio_system.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/swallow_layer.h"

using namespace engine;

namespace {
constexpr int kFlightZ = 989876;
}

void flyEndVideoGold(Node* dialog, const std::string& bonusText, std::function<void()> done) {
  SDKUtil::getInstance()->addUserEvent("bonus", bonusText);
  AudioSystem::PlaySound_AddGold();
  const Size visible = Director::getInstance()->getVisibleSize();
  auto* overlay = Layer::create();
  auto* blocker = SwallowLayer::create();
  blocker->setOpacity(0);
  overlay->addChild(blocker);
  dialog->addChild(overlay, kFlightZ);
  Sprite* coin = Sprite::create("gold_logo.png");
  coin->setPosition(visible.width / 2, visible.height / 2);
  // Starts from nothing, so the first step grows the coin to 1.2 before it shrinks to 0.8 in
  // flight.
  coin->setScale(0.f);
  overlay->addChild(coin, 1);
  WeakRef<Node> weakOverlay(overlay);
  coin->runAction(Sequence::create(
      ScaleTo::create(0.3f, 1.2f),
      Spawn::create(MoveTo::create(0.5f, Vec2(50.f, 0.85f * visible.height)), ScaleTo::create(0.5f, 0.8f)),
      CallFunc::create([weakOverlay, done] {
        GoldPropSystem* gold = GoldPropSystem::getInstance();
        gold->goldCount += kVideoGold;
        gold->SaveGoldPropSystemData();
        if (done) done();
        // The overlay goes last and through the weak reference, because done() may already have
        // removed the dialog and the overlay with it.
        if (Node* o = weakOverlay.get()) o->removeFromParent();
      })));
}
