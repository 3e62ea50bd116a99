/*
 * Builds a dimmed layer with one picture at twice its size in the centre, which removes itself
 * when a touch ends.
 */
#include "game/progress/modal_placeholder.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/sprite.h"
#include "engine/ui/make.h"

using namespace engine;

// init makes the sprite from picture_, so the field has to be filled before init runs.
ModalPlaceholder* ModalPlaceholder::create(const std::string& picture, const std::string& dialogName) {
  auto* layer = new ModalPlaceholder();
  layer->picture_ = picture;
  layer->setName(dialogName);
  return ui::finishCreate(layer);
}

bool ModalPlaceholder::init() {
  if (!Layer::init()) return false;
  setDialog(true);
  const Size visible = Director::getInstance()->getVisibleSize();
  addChild(LayerColor::create(Color4B(0, 0, 0, 150)));
  Sprite* picture = Sprite::create(picture_);
  picture->setPosition(visible.width / 2, visible.height / 2);
  picture->setScale(2.f);
  addChild(picture);

  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Returning true claims the touch: onTouchEnded follows only for a claimed touch, and only a
  // claimed one is swallowed.
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  listener->onTouchEnded = [this](Touch*, Event*) { removeFromParent(); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}
