// The map's gold video: a bobbing button while the host has a video, and 5
// gold flying to the gold label once one has been watched to the end.
#include "game/app/interface_layer.h"

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/picture.h"
#include "game/app/audio_system.h"
#include "game/app/map_dialogs.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/swallow_layer.h"

using namespace engine;

namespace {

constexpr int kVideoGold = 5;
constexpr int kRewardZ = 1000;
// Negative, so the button is drawn behind this layer's children at 0 and above, among them the
// settings dimmer and column.
constexpr int kVideoZ = -1;  // over the panels, under every dialog  // over every dialog of the map

}  // namespace

// The answer comes back through hasVideo(), and the button is made there, not here.
void InterFaceLayer::askForGoldVideo() {
  SDKUtil* sdk = SDKUtil::getInstance();
  sdk->hasVideo(this, &InterFaceLayer::hasVideo);
  sdk->hasRewardEvent(Video_Coin);
}

void InterFaceLayer::hasVideo(int code) {
  // Any code but 1 leaves the map without a button. The tag check keeps a repeated answer from
  // adding a second one, and a button merely hidden by playGoldVideo() still counts.
  if (code != 1 || getChildByTag(MapTag::VideoButton)) return;
  ui::Button* video = sideButton("map_video", "imgs/btn_role01.png", 1.3f, &InterFaceLayer::playGoldVideo);
  // The bounding box includes the 1.3 scale, which the content size does not: a picture 100 wide
  // gives 130 / 2 + 15 = 80, leaving a margin of 15 at the left edge.
  video->setPosition(video->getBoundingBox().size.width / 2 + 15, 820);
  Sprite* glow = Sprite::createWithSpriteFrame(ui::loadPicture("imgs/WHT_videoguang.png"));
  glow->setPosition(50, video->getContentSize().height / 2);
  glow->setScale(0.45f);
  glow->setOpacity(150);
  glow->runAction(RepeatForever::create(RotateBy::create(3.f, 360.f)));
  video->addChild(glow, -1);
  // Ten points up and ten down cancel out, so the button bobs every 2 s without drifting.
  video->runAction(
      RepeatForever::create(Sequence::create(MoveBy::create(1.f, Vec2(0, 10)), MoveBy::create(1.f, Vec2(0, -10)))));
  addChild(video, kVideoZ, MapTag::VideoButton);
}

void InterFaceLayer::playGoldVideo() {
  if (Node* video = getChildByTag(MapTag::VideoButton)) video->setVisible(false);
  SDKUtil::getInstance()->playVideo(this, &InterFaceLayer::videoResult, Video_Coin);
}

void InterFaceLayer::videoResult() {
  removeChildByTag(MapTag::VideoButton);
  AudioSystem::PlaySound_AddGold();
  const Size window = Director::getInstance()->getVisibleSize();
  SwallowLayer* block = SwallowLayer::create();
  addChild(block, kRewardZ, MapTag::GoldRewardBlock);
  Sprite* coin = Sprite::createWithSpriteFrame(ui::loadPicture("gold_logo.png"));
  coin->setPosition(window.width / 2, window.height / 2);
  coin->setScale(0);
  // The coin hangs on the block, so removing the block at the end takes the coin with it.
  block->addChild(coin);
  WeakRef<Node> blockRef(block);
  // The coin pops up in 0.3 s, then flies and shrinks together for 0.5 s. The gold is added and
  // saved when it lands, 0.8 s after the start.
  coin->runAction(Sequence::create(
      ScaleTo::create(0.3f, 1.2f),
      Spawn::create(MoveTo::create(0.5f, Vec2(window.width - 200, window.height - 50)), ScaleTo::create(0.5f, 0.8f)),
      CallFunc::create([blockRef] {
        // The weak reference does not keep the block alive and yields null once it is gone. The
        // gold is added in either case.
        if (Node* b = blockRef.get()) b->removeFromParent();
        GoldPropSystem* inventory = GoldPropSystem::getInstance();
        inventory->goldCount += kVideoGold;
        inventory->SaveGoldPropSystemData();
      })));
  SDKUtil::getInstance()->addUserEvent("bonus", "coin_video_map, 1, 5");
}
