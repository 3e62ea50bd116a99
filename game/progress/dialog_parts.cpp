/*
 * Helpers that hang children or event listeners on a node passed in and keep no state of their
 * own. The two listeners take scene graph priority from that node, so its place in the drawing
 * order decides when they are served.
 */
#include "game/progress/dialog_parts.h"

#include "engine/core/actions.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/widget.h"

using namespace engine;

void addVideoGlow(Node* button, const std::string& halo, const std::string& sparkle) {
  if (!button) return;
  const Vec2 at(60.f, button->getContentSize().height / 2);
  Sprite* turning = Sprite::create(halo);
  turning->setPosition(at);
  turning->runAction(RepeatForever::create(RotateBy::create(3.f, 360.f)));
  // Order -1 draws the halo behind the button's own picture, and 1 below puts the sparkle in
  // front.
  button->addChild(turning, -1);
  Sprite* spark = Sprite::create(sparkle);
  spark->setPosition(at);
  button->addChild(spark, 1);
}

ui::Widget* pictureButton(const std::string& picture, const std::string& name) {
  ui::Button* button = ui::Button::create(picture);
  button->setName(name);
  return button;
}

void takeEveryTouch(Node* node) {
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Swallowing applies only to a touch that was claimed, so this has to return true.
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

void onBackKey(Node* node, std::function<void()> action) {
  auto* keys = EventListenerKeyboard::create();
  keys->onKeyReleased = [action](KeyCode key, Event* event) {
    // Other keys leave before stopPropagation and still reach the listeners behind.
    if (key != KeyCode::Back) return;
    event->stopPropagation();
    if (action) action();
  };
  node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, node);
}
