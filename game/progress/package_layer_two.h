#pragma once
// The backpack: the props and life items the player owns, in a fixed order
// in nine slots, each with its count. Tapping an item opens a bubble that
// explains it; its button plays the prop's demonstration, or uses a life
// item (a bottle fills the lives, a heart adds one).
//
//   map->addChild(PackageLayerTwo::create(), 0, PackageLayerTwo::kTag);
//
// Buttons: "Button_close"; the items as "btn_<name>" ("btn_bomb", ...) and
// the bubble's action as "Package_btnplay" or "Package_btnuse". The counts
// are read once, when it opens. Main thread only.

#include <vector>

#include "engine/core/layer.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_loader.h"

class PackageLayerTwo : public engine::Layer {
 public:
  static constexpr int kTag = 10004;
  static constexpr int kSlots = 9;
  static constexpr int kLifeBottle = 7;  // item kinds 7 and 8: the life items
  static constexpr int kLifeHeart = 8;

  static PackageLayerTwo* create();
  bool init() override;

  void initUi();
  void initPackage();
  void MenuPackageCallBack(engine::ui::Widget* item, int kind);
  void MenuPackageActionCallBack(engine::ui::Widget* button, int kind);
  bool onTouchBegan(engine::Touch* touch, engine::Event* event);

  // The picture name of kind 0 to 8 ("btn_bomb.png", ...).
  static const char* kindPicture(int kind);

  engine::Size visibleSize;
  engine::Node* panel = nullptr;     // "Package_bg"
  std::vector<int> kinds;            // the owned kinds, in display order
  std::vector<int> counts;           // their counts when the backpack opened
  engine::Node* slots[kSlots] = {};  // "Button_0".."Button_8"
  std::vector<engine::ui::Button*> slotButtons;
  engine::Node* bubble = nullptr;
  int lifeBottleShown = 0;
  int lifeHeartShown = 0;

 protected:
  PackageLayerTwo() = default;

 private:
  void closeBubble();
  void useLifeItem(int kind);
  void close();
  bool closing_ = false;  // it shrinks away

  engine::ui::LayoutRoot* root_ = nullptr;
};
