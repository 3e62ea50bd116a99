/*
 * Runs the gift pack dialog from its opening animation to its exit. A tap on a buy button goes
 * through buy to requestPurchase, and the answer comes back in buySuccessCallBack, which plays the
 * reward show and then calls leave. The close button's visibility doubles as the "purchase
 * waiting" state: the back key reads it, and a timer named "gift_close_back" ends it.
 */
#include "game/progress/gift_layer.h"

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/ui/make.h"
#include "game/app/audio_system.h"
#include "game/progress/dialog_parts.h"
#include "game/progress/economy_goods.h"
#include "game/progress/economy_show.h"
#include "game/progress/swallow_layer.h"

using namespace engine;

namespace {

// The tag lets a press stop the light's turning without touching other actions on that node.
const int kLightTurnTag = 4401;
// Without an answer the close button comes back, so a purchase the host
// never completes cannot shut the player in.
const float kCloseBackAfter = 5.f;

}  // namespace

GiftLayer* GiftLayer::create() { return ui::finishCreate(new GiftLayer()); }

bool GiftLayer::init() {
  if (!Layer::init()) return false;
  setDialog(true);
  const Size visible = Director::getInstance()->getVisibleSize();
  addChild(SwallowLayer::create(), 0, SwallowLayer::kTag);
  root_ = ui::loadLayout("csb/GiftLayer.csb");
  root_->setAnchorPoint(Vec2(0.5f, 0.5f));
  root_->setPosition(visible.width / 2, visible.height / 2);
  addChild(root_, 1);
  root_->timeline().play(0, 20, false);
  panel_ = ui::findNode(root_, "gift_bg");
  light_ = ui::findNode(panel_, "gift_light");
  if (light_) {
    Action* turn = RepeatForever::create(RotateBy::create(3.f, 360.f));
    turn->setTag(kLightTurnTag);
    light_->runAction(turn);
  }
  closeButton_ = ui::findNode(panel_, "Button_close");
  onRelease(dynamic_cast<ui::Widget*>(closeButton_), 1.1f, [this] {
    removeChildByTag(SwallowLayer::kTag);
    removeFromParent();
  });
  // While a purchase waits the close button is away, and so is the back key's way out.
  onBackKey(this, [this] {
    // A layout without a close button does not block the back key.
    if (closeButton_ && !closeButton_->isVisible()) return;
    removeChildByTag(SwallowLayer::kTag);
    removeFromParent();
  });
  for (int i = 1; i <= 2; ++i) {
    auto* button = ui::findNode<ui::Widget>(panel_, "buyBtn" + std::to_string(i));
    if (!button) continue;
    // Only "buyBtn1" takes the close button away while waiting; after "buyBtn2" the dialog can
    // still be closed.
    const bool hideClose = i == 1;
    button->addTouchEventListener([this, hideClose](ui::Widget* sender, ui::Widget::TouchEventType type) {
      if (type == ui::Widget::TouchEventType::Began) {
        // The first press ends the opening animation and the turning light for good; nothing here
        // starts them again, even when the touch is cancelled.
        root_->timeline().stop();
        if (light_) light_->stopActionByTag(kLightTurnTag);
        sender->setScale(1.05f);
      } else if (type == ui::Widget::TouchEventType::Canceled) {
        sender->setScale(1.f);
      } else if (type == ui::Widget::TouchEventType::Ended) {
        sender->setScale(1.f);
        buy(sender, hideClose);
      }
    });
  }
  takeEveryTouch(this);
  return true;
}

void GiftLayer::buy(Node*, bool hideClose) {
  AudioSystem::PlaySound_BtnClick();
  if (hideClose && closeButton_) {
    closeButton_->setVisible(false);
    // The name is what lets buySuccessCallBack cancel this timer.
    scheduleOnce([this](float) { closeButton_->setVisible(true); }, kCloseBackAfter, "gift_close_back");
  }
  requestPurchase(this, &GiftLayer::buySuccessCallBack, GiftPack);
}

void GiftLayer::buySuccessCallBack(int index, int result) {
  // Any other index or result leaves the dialog as it is, with the timer still running to bring
  // the close button back.
  if (index != GiftPack || result != 1) return;
  // Otherwise the close button could reappear during the reward show and let the player leave in
  // the middle of it.
  unschedule("gift_close_back");
  // The parent is taken to be the map. Its gift button goes now, while the dialog stays for the
  // show.
  if (Node* map = getParent()) map->removeChildByTag(kMapButtonTag);
  // The halo takes 1 + 1 + 1 = 3 seconds; its layer has to be removed here before the panel flies
  // off.
  showRewardHalo(this, "WHT_videoguang.png", 1.f, {{"gift_main.png", {0, 0}}}, 1.f, 1.f, 1.f, [this](Node* layer) {
    layer->removeFromParent();
    leave();
  });
}

// The panel bounces and flies up out of sight, then the dialog is gone.
void GiftLayer::leave() {
  // The swallow layer goes at once, but the listener from takeEveryTouch still holds touches until
  // the dialog itself is removed.
  removeChildByTag(SwallowLayer::kTag);
  if (!panel_) {
    removeFromParent();
    return;
  }
  const float height = Director::getInstance()->getWinSize().height;
  // The moves are relative: -100, +50, -50, then the window height, which ends height - 100 above
  // the start after 0.6 seconds. The sequence runs on a node inside this dialog, and its last step
  // removes the dialog.
  panel_->runAction(Sequence::create(DelayTime::create(0.1f), MoveBy::create(0.1f, Vec2(0, -100)),
                                     MoveBy::create(0.1f, Vec2(0, 50)), MoveBy::create(0.1f, Vec2(0, -50)),
                                     MoveBy::create(0.2f, Vec2(0, height)),
                                     CallFunc::create([this] { removeFromParent(); })));
}
