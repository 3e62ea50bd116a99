/*
 * Short animated shows built from sprites and action sequences, and the press feedback for
 * widgets. A show puts a touch-swallowing layer on the parent, hangs its sprites in that layer and
 * lets a sequence on one of them end the show through a callback. The callbacks hold the layer by
 * weak reference, so one that has already gone is not touched.
 */
#include "game/progress/economy_show.h"

#include <memory>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/ui/picture.h"
#include "game/progress/swallow_layer.h"

using namespace engine;

Sprite* economyPicture(const std::string& name) { return Sprite::createWithSpriteFrame(ui::loadPicture(name)); }

void onRelease(ui::Widget* widget, float pressedScale, std::function<void()> released) {
  if (!widget) return;
  widget->setTouchEnabled(true);
  // Held, the widget grows from the scale it had when touched and returns to it.
  auto base = std::make_shared<float>(1.f);
  // The scale at touch-down is kept in shared memory, so the Began call can leave it for the later
  // Ended or Canceled call, even if the listener is copied. With a scale of 0.8 and pressedScale
  // 1.1 the widget goes to 0.88 and back to 0.8.
  widget->addTouchEventListener([pressedScale, released, base](ui::Widget* sender, ui::Widget::TouchEventType type) {
    switch (type) {
      case ui::Widget::TouchEventType::Began:
        *base = sender->getScaleX();
        // One value is set for both axes, taken from X, so the widget should have equal X and Y
        // scales.
        sender->setScale(*base * pressedScale);
        break;
      case ui::Widget::TouchEventType::Moved: break;
      case ui::Widget::TouchEventType::Ended:
        // The scale is restored before the callback, because released may remove the widget;
        // nothing uses sender after it.
        sender->setScale(*base);
        if (released) released();
        break;
      case ui::Widget::TouchEventType::Canceled: sender->setScale(*base); break;
    }
  });
}

namespace {

Vec2 visibleCentre() {
  const Size visible = Director::getInstance()->getVisibleSize();
  return Vec2(visible.width / 2, visible.height / 2);
}

// A layer that dims nothing but takes every touch, for the short shows.
Node* clearSwallow(Node* parent, int z) {
  // Opacity 0 hides the layer, yet it still stops touches.
  SwallowLayer* layer = SwallowLayer::create();
  layer->setOpacity(0);
  parent->addChild(layer, z);
  return layer;
}

}  // namespace

Node* showRewardHalo(Node* parent, const std::string& halo, float haloScale, const std::vector<PlacedPicture>& pictures,
                     float fadeIn, float wait, float fadeOut, std::function<void(Node*)> done) {
  SwallowLayer* layer = SwallowLayer::create();
  parent->addChild(layer, RewardZOrder);
  const Vec2 centre = visibleCentre();
  Sprite* light = economyPicture(halo);
  light->setPosition(centre);
  light->setScale(haloScale);
  light->setOpacity(0);
  // Runs beside the fade sequence below on the same sprite; being endless, it could not be a step
  // of that sequence.
  light->runAction(RepeatForever::create(RotateBy::create(3.f, 360.f)));
  layer->addChild(light);
  for (const PlacedPicture& placed : pictures) {
    Sprite* picture = economyPicture(placed.first);
    picture->setPosition(centre + placed.second);
    // Order 1 keeps the pictures in front of the halo. They do not fade with it and stay in full
    // view until done removes the layer.
    layer->addChild(picture, 1);
  }
  WeakRef<Node> weak(layer);
  // The three times add up: 1, 1 and 1 bring done after 3 seconds.
  light->runAction(Sequence::create(FadeIn::create(fadeIn), DelayTime::create(wait), FadeOut::create(fadeOut),
                                    CallFunc::create([weak, done] {
                                      if (Node* shown = weak.get()) done(shown);
                                    })));
  return layer;
}

void showVideoFailNotice(Node* parent) {
  Node* layer = clearSwallow(parent, NoticeZOrder);
  Sprite* box = economyPicture("showBox2.png");
  box->setPosition(visibleCentre() + Vec2(0, 40));
  box->setScale(0.3f);
  layer->addChild(box);
  Sprite* text = economyPicture("imgs/txt_videoFail.png");
  text->setColor(Color3B(0, 149, 110));
  text->setScale(0.85f);
  // The text is a child of the box, so it is placed in the box's own coordinates and grows with
  // it: 0.3 * 0.85 = 0.255 at first, 0.85 at the end.
  text->setPosition(box->getContentSize().width / 2, box->getContentSize().height / 2 + 5);
  box->addChild(text);
  WeakRef<Node> weak(layer);
  box->runAction(Sequence::create(ScaleTo::create(0.5f, 1.f), DelayTime::create(1.f), CallFunc::create([weak] {
                                    if (Node* shown = weak.get()) shown->removeFromParent();
                                  })));
}

void flyVideoGold(Node* parent, std::function<void()> arrived) {
  Node* layer = clearSwallow(parent, NoticeZOrder);
  const Size visible = Director::getInstance()->getVisibleSize();
  Sprite* coin = economyPicture("gold_logo.png");
  coin->setPosition(visibleCentre());
  coin->setScale(0.f);
  layer->addChild(coin);
  WeakRef<Node> weak(layer);
  // The flight ends 200 left of the right edge and 50 below the top, at (1080, 670) for a visible
  // area of 1280 x 720. Growing and flying take 0.8 seconds together.
  coin->runAction(Sequence::create(
      ScaleTo::create(0.3f, 1.2f),
      Spawn::create(MoveTo::create(0.5f, Vec2(visible.width - 200, visible.height - 50)), ScaleTo::create(0.5f, 0.8f)),
      CallFunc::create([weak, arrived] {
        // The swallowing layer goes first, so it no longer blocks whatever arrived puts on the
        // screen.
        if (Node* shown = weak.get()) shown->removeFromParent();
        if (arrived) arrived();
      })));
}
