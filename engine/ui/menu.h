// Menus: a layer of items that react to a tap. An item shows its normal
// picture, its selected picture while a finger is on it, and its disabled
// picture when disabled (missing ones fall back to normal). The selection
// follows the finger from item to item; the call-back of the item under the
// finger runs when the touch is lifted there (lifted off every item: nothing).
//
// The menu claims and swallows a touch that begins on an enabled, visible
// item; touches elsewhere pass through. Inside a scroll view it passes its
// touches on, so a drag over the items still scrolls (and selects nothing). The menu sits at (0, 0) and has the
// visible size, so item positions are screen positions unless the menu is moved.
//
//   auto* music = engine::ui::MenuItemImage::create("main_music01.png", "main_music02.png",
//                                                   [](engine::ui::MenuItem*) { toggleMusic(); });
//   auto* menu = engine::ui::Menu::create({music});
//   music->setNormalImage(engine::Sprite::create("main_music02.png"));   // swap pictures later
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/event_listener.h"
#include "engine/core/layer.h"
#include "engine/core/node.h"
#include "engine/ui/press_holder.h"

namespace engine::ui {

class MenuItem : public Node {
 public:
  using Callback = std::function<void(MenuItem* sender)>;

  void setCallback(Callback callback) { callback_ = std::move(callback); }
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  bool isSelected() const { return selected_; }

  // The menu calls these.
  virtual void selected();
  virtual void unselected();
  virtual void activate();
  // The item's box in its parent's coordinates.
  Rect rect() const { return getBoundingBox(); }

  bool init() override;

 protected:
  MenuItem() = default;

 private:
  Callback callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

// An item whose pictures are nodes (usually sprites), kept as its children.
class MenuItemSprite : public MenuItem {
 public:
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr, Callback callback = nullptr);
  static MenuItemSprite* create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
  }

  // Replaces a picture (the old one is removed); null clears it.
  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);
  Node* getNormalImage() const { return normal_; }
  Node* getSelectedImage() const { return selected_; }
  Node* getDisabledImage() const { return disabled_; }

  void setEnabled(bool enabled) override;
  void selected() override;
  void unselected() override;
  // The picture on show.
  Node* shownImage() const;

 protected:
  MenuItemSprite() = default;

 private:
  void swap(Node*& slot, Node* image);
  void refresh();
  Node* normal_ = nullptr;
  Node* selected_ = nullptr;
  Node* disabled_ = nullptr;
};

// An item made from picture names (sprite frames or files, as loadPicture() takes them).
class MenuItemImage : public MenuItemSprite {
 public:
  static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled = "",
                               Callback callback = nullptr);
  static MenuItemImage* create(const std::string& normal, const std::string& selected, Callback callback) {
    return create(normal, selected, "", std::move(callback));
  }
  void setNormalPicture(const std::string& picture);
  void setSelectedPicture(const std::string& picture);
  void setDisabledPicture(const std::string& picture);

 protected:
  MenuItemImage() = default;
};

class Menu : public Layer, public PressHolder {
 public:
  static Menu* create();
  static Menu* create(std::initializer_list<MenuItem*> items);
  static Menu* createWithArray(const std::vector<MenuItem*>& items);
  bool init() override;

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  // The item being pressed, or null.
  MenuItem* selectedItem() const { return selected_.get(); }
  // Lets go of the current touch without a call-back (a scroll view drags).
  void cancelPress() override;
  void onEnter() override;

 protected:
  Menu() = default;

 private:
  MenuItem* itemAt(const Vec2& world) const;
  void forward(TouchPhase phase, Touch* touch);
  bool shown() const;

  Ref<EventListenerTouchOneByOne> listener_;
  WeakRef<MenuItem> selected_;
  bool enabled_ = true;
  bool tracking_ = false;
};

}  // namespace engine::ui
