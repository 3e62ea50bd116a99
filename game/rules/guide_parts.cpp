/*
 * Building blocks for the guide screens: a darkened layer, speech bubbles, a go button, a swinging
 * arrow and a mascot. A guide makes one dimmed layer, adds pieces to it for a step, and empties it
 * with clearStep before the next; the shade is recognised by its name and stays. The functions
 * return nodes without a parent, which the caller adds and places in its own order. Apart from the
 * pieces, one run state is shared by all callers.
 */
#include "game/rules/guide_parts.h"

#include <vector>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/layer.h"
#include "engine/core/sprite.h"
#include "engine/res/label.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/ui/button.h"
#include "game/app/audio_system.h"
#include "game/board/board_effects.h"

using namespace engine;

namespace guide {

namespace {
constexpr const char* kWhiteFrame = "imgs/kg_white.png";

// The bubbles and go buttons are frames of the shared sheet the loading
// screen registers; a level opened past it (a developer's shortcut) registers it here.
void useCommonSheet() {
  SpriteFrameCache& frames = SpriteFrameCache::instance();
  if (!frames.isSheetLoaded("plist/common.plist")) frames.addSpriteFramesWithFile("plist/common.plist");
}
}  // namespace

LayerColor* shade(const Color4B& colour) {
  LayerColor* layer = LayerColor::create(colour);
  fromWhiteFrame(layer);
  return layer;
}

// Without the frame the layer stays as it was created, so a missing picture is no error.
void fromWhiteFrame(LayerColor* shade) {
  if (hasSpriteFrame(kWhiteFrame)) shade->setWhiteFrame(resolveSpriteFrame(kWhiteFrame));
}

// With takesTouches the layer swallows every touch that reaches it, even when onTap is empty; then
// a tap just does nothing. Without it no listener is added and touches pass through to what lies
// below.
Layer* dimLayer(std::function<void()> onTap, bool takesTouches) {
  // The shade is a child of its own, so the bubbles and buttons beside it
  // keep their own colours.
  Layer* layer = Layer::create();
  layer->setName("guide_layer");
  LayerColor* dim = shade(Color4B(0, 0, 0, 150));
  dim->setName(kShadeName);
  layer->addChild(dim, -10);
  if (takesTouches) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch; otherwise onTouchEnded would not be called for it.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [onTap](Touch*, Event*) {
      if (!onTap) return;
      AudioSystem::PlaySound_BtnClick();
      onTap();
    };
    layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
  }
  return layer;
}

void clearStep(Node* layer) {
  // The children are collected first, because removing them while walking the list would change it
  // underfoot.
  std::vector<Node*> gone;
  for (Node* child : layer->getChildren())
    if (child->getName() != kShadeName) gone.push_back(child);
  for (Node* child : gone) child->removeFromParent();
}

Sprite* bubble(const std::string& text, Role role, int fontSize, Vec2 textOffset) {
  useCommonSheet();
  Sprite* box = boardSprite("showBox2.png");
  const Size s = box->getContentSize();
  Label* label = Label::createWithTTF(text, "w9_BG.ttf", static_cast<float>(fontSize));
  label->setTextColor(Color4B(0, 149, 110, 255));
  label->setAnchorPoint(Vec2(0.5f, 0.5f));
  label->setPosition(Vec2(s.width / 2, s.height / 2) + textOffset);
  label->setName("guide_text");
  box->addChild(label, 2);
  if (role != Role::None) {
    // Left puts its figure on the left edge of the box; any other role but None gets the second
    // picture on the right edge.
    Sprite* who = boardSprite(role == Role::Left ? "show_role1.png" : "show_role3.png");
    who->setPosition(role == Role::Left ? 0.f : s.width, s.height / 2);
    box->addChild(who, 3);
  }
  return box;
}

// onGo must hold a function: it is called without a test, unlike onTap in dimLayer.
Node* goButton(std::function<void()> onGo) {
  useCommonSheet();
  const Size vis = Director::getInstance()->getVisibleSize();
  auto* button = ui::Button::create("goBtn_up.png", "goBtn_down.png");
  button->setName("guide_go");
  button->setScale(0.7f);
  button->setPosition(Vec2(vis.width / 2 + 300, 0.2f * vis.height));
  button->addTouchEventListener([onGo](ui::Widget*, ui::Widget::TouchEventType t) {
    if (t != ui::Widget::TouchEventType::Ended) return;
    AudioSystem::PlaySound_BtnClick();
    onGo();
  });
  return button;
}

// Swings endlessly between at and at + swing. The targets are absolute, so no drift builds up; out
// and back are the seconds for each direction.
Sprite* arrow(Vec2 at, float degrees, Vec2 swing, float out, float back) {
  Sprite* a = boardSprite("HelpLayer/help_arrow.png");
  a->setRotation(degrees);
  a->setPosition(at);
  a->runAction(RepeatForever::create(Sequence::create(MoveTo::create(out, at + swing), MoveTo::create(back, at))));
  return a;
}

Sprite* mascot(Vec2 at) {
  Sprite* m = boardSprite("HelpLayer/help_mao.png");
  m->setScale(0.8f);
  m->setPosition(at);
  return m;
}

RunState& run() {
  // Created on the first call and kept until the program ends, so changes made through the
  // reference are seen by later callers.
  static RunState state;
  return state;
}

// Level 18 gives 0, and 21, 22 and 23 give 1, 2 and 3. Other levels, 19 and 20 among them, give
// -1, which must not be used as an index.
int pendingIndex(int level) {
  if (level == 18) return 0;
  if (level >= 21 && level <= 23) return level - 20;
  return -1;
}

}  // namespace guide
