/*
 * Runs menus of tappable items. A Menu follows one touch at a time: itemAt finds the item under
 * the finger, that item is marked selected while the finger stays on it, and a release over it
 * runs its call-back. tracking_ and selected_ carry the press from one touch handler to the next.
 * Sprite items show their state by making one of up to three picture nodes visible. Touches the
 * menu has taken are also handed to the nearest enclosing scroll view.
 */
#include "engine/ui/menu.h"
#include "engine/ui/make.h"

#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/sprite.h"
#include "engine/ui/clipping_node.h"
#include "engine/ui/picture.h"
#include "engine/ui/scroll_view.h"

namespace engine::ui {

// ---- MenuItem ----------------------------------------------------------

bool MenuItem::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }
void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  Ref<MenuItem> keep(this);  // the call-back may remove the menu
  // Copied so that a call-back that sets a new one does not destroy the function while it runs.
  Callback cb = callback_;
  cb(this);
}

// ---- MenuItemSprite ----------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
  auto* item = finishCreate(new MenuItemSprite());
  if (!item) return nullptr;
  item->setNormalImage(normal);
  item->setSelectedImage(selected);
  item->setDisabledImage(disabled);
  item->setCallback(std::move(callback));
  return item;
}

void MenuItemSprite::swap(Node*& slot, Node* image) {
  if (slot == image) return;
  if (image && image->getParent() && image->getParent() != this) {
    log::error("menu item: a picture node that already has a parent is not taken");
    return;
  }
  Node* old = slot;
  // The slot is overwritten before the test below, or old would still match its own slot and never
  // be removed. With A as both normal and selected look, setting selected to B keeps A; setting
  // normal to B as well then removes it.
  slot = image;
  // One node may serve several looks; it leaves only when no look uses it.
  if (old && old != normal_ && old != selected_ && old != disabled_) removeChild(old);
  if (image && image->getParent() != this) {
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
    addChild(image);
  }
}

// The item's size, and with it the touch area, follows the normal picture alone; a null picture
// leaves the size as it was.
void MenuItemSprite::setNormalImage(Node* image) {
  swap(normal_, image);
  if (normal_) setContentSize(normal_->getContentSize());
  refresh();
}

void MenuItemSprite::setSelectedImage(Node* image) {
  swap(selected_, image);
  refresh();
}

void MenuItemSprite::setDisabledImage(Node* image) {
  swap(disabled_, image);
  refresh();
}

// A look without its own picture falls back to the normal one; a disabled item does not take the
// selected look, even if still marked selected.
Node* MenuItemSprite::shownImage() const {
  if (!isEnabled() && disabled_) return disabled_;
  if (isEnabled() && isSelected() && selected_) return selected_;
  return normal_;
}

void MenuItemSprite::refresh() {
  // Comparing with the shown node, not the slot, keeps a node that serves two looks visible
  // through each pass of the loop.
  Node* shown = shownImage();
  for (Node* n : {normal_, selected_, disabled_})
    if (n) n->setVisible(n == shown);
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  refresh();
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  refresh();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  refresh();
}

// ---- MenuItemImage -----------------------------------------------------

namespace {
Node* pictureSprite(const std::string& picture) {
  if (picture.empty()) return nullptr;
  return Sprite::createWithSpriteFrame(loadPicture(picture));
}
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
  auto* item = finishCreate(new MenuItemImage());
  if (!item) return nullptr;
  item->setNormalImage(pictureSprite(normal));
  item->setSelectedImage(pictureSprite(selected));
  item->setDisabledImage(pictureSprite(disabled));
  item->setCallback(std::move(callback));
  return item;
}

void MenuItemImage::setNormalPicture(const std::string& picture) { setNormalImage(pictureSprite(picture)); }
void MenuItemImage::setSelectedPicture(const std::string& picture) { setSelectedImage(pictureSprite(picture)); }
void MenuItemImage::setDisabledPicture(const std::string& picture) { setDisabledImage(pictureSprite(picture)); }

// ---- Menu --------------------------------------------------------------

Menu* Menu::create() { return finishCreate(new Menu()); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
  auto* menu = create();
  if (!menu) return nullptr;
  // Null entries use up no z: {A, null, B} gives A 0 and B 1. Later items draw on top and are hit
  // first.
  int z = 0;
  for (MenuItem* item : items)
    if (item) menu->addChild(item, z++);
  return menu;
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }

bool Menu::shown() const {
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

MenuItem* Menu::itemAt(const Vec2& world) const {
  Vec2 local = convertToNodeSpace(world);
  const auto& children = Node::getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {  // topmost first
    auto* item = dynamic_cast<MenuItem*>(*it);
    // Disabled and hidden items are passed over, so a touch can reach an item lying beneath one.
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    if (item->getScaleX() == 0 || item->getScaleY() == 0) continue;  // shrunk to nothing
    if (item->rect().containsPoint(local) && visibleThroughClippers(item, world)) return item;
  }
  return nullptr;
}

bool Menu::init() {
  if (!Layer::init()) return false;
  listener_ = EventListenerTouchOneByOne::create();
  listener_->setSwallowTouches(true);
  listener_->onTouchBegan = [this](Touch* t, Event*) {
    // A second finger is refused while a press is tracked, so selected_ belongs to a single touch.
    if (!enabled_ || tracking_ || !isRunning() || !shown()) return false;
    MenuItem* item = itemAt(t->getLocation());
    if (!item) return false;
    tracking_ = true;
    selected_ = item;
    item->selected();
    forward(TouchPhase::Began, t);
    return true;
  };
  listener_->onTouchMoved = [this](Touch* t, Event*) {
    // Forwarded before the check, so the scroll view keeps getting moves after a press is
    // cancelled, and a cancel made during this call takes effect at once.
    forward(TouchPhase::Moved, t);
    if (!tracking_) return;
    MenuItem* item = itemAt(t->getLocation());
    MenuItem* old = selected_.get();
    if (item == old) return;
    if (old) old->unselected();
    selected_ = item;
    if (item) item->selected();
  };
  listener_->onTouchEnded = [this](Touch* t, Event*) {
    Ref<Menu> keep(this);
    forward(TouchPhase::Ended, t);
    if (!tracking_) return;
    // The press is cleared before the call-back runs, so a cancelPress from inside it finds
    // nothing to undo.
    tracking_ = false;
    MenuItem* item = selected_.get();
    selected_ = nullptr;
    if (!item) return;
    item->unselected();
    // Looked up again because, since the last move, the finger may have left the item or the item
    // may have been hidden or disabled.
    if (item == itemAt(t->getLocation())) item->activate();
  };
  listener_->onTouchCancelled = [this](Touch* t, Event*) {
    forward(TouchPhase::Cancelled, t);
    cancelPress();
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
  return true;
}

// With tracking_ off, later moves and the release are still forwarded but select and activate
// nothing. Without a press this changes nothing.
void Menu::cancelPress() {
  tracking_ = false;
  if (MenuItem* item = selected_.get()) item->unselected();
  selected_ = nullptr;
}

// Only the nearest scroll view above the menu is told; the walk stops there.
void Menu::forward(TouchPhase phase, Touch* touch) {
  for (Node* n = getParent(); n; n = n->getParent())
    if (auto* scroll = dynamic_cast<ScrollView*>(n)) {
      scroll->interceptTouch(phase, this, touch);
      return;
    }
}

void Menu::onEnter() {
  Layer::onEnter();
  // Removal with cleanup drops the listener; a menu added again listens again.
  if (!listener_->isRegistered()) getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

}  // namespace engine::ui
