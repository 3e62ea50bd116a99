#pragma once
// The shop, on three pages behind three tabs: value packs (gold and two
// props) and gold packs bought with money through the host, and single props
// bought with gold (each opens ShopBuyGropLayer). Money purchases are credited
// by the bridge when the host says bought, once per request, even if the shop
// has closed by then; the shop only shows the success.
//
//   parent->addChild(ShopLayer::create(), z);             // opens on the value packs
//   if (ShopLayer::myShop) ShopLayer::myShop->getShopGold();  // gold is short
//
// Buttons: "Button_3" closes; tabs "supperBtn", "propBtn", "goldBtn"; on each
// page "buyBtn1", "buyBtn2", ... (press them as "supperBtn/buyBtn1" and so on).
// Main thread only.

#include "engine/core/layer.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_loader.h"

class ShopLayer : public engine::Layer {
 public:
  static constexpr int kTag = 10001;  // on the map layer
  enum Tab { ValueTab = 1, PropsTab = 2, GoldTab = 3 };

  // The open shop, or null; a buy-one dialog switches it to its gold page
  // instead of stacking a second shop.
  static ShopLayer* myShop;

  static ShopLayer* create();
  bool init() override;
  void onExit() override;
  ~ShopLayer() override;

  // Switches to the gold page (gold is short).
  void getShopGold();
  // Switches to a page, as touching its tab does (without the sound).
  void showTab(int tab);
  // A money purchase the host reported (the goods are already credited).
  void SucceedCallBack(int index, int result);
  // The success show of picture set 11-13 (value packs) or 31-35 (gold packs).
  void succeedLayer(int set);
  void hasVideo(int code);
  void videoResult();

  // Whether a value pack (0 to 2) may be bought at this "maxlevel", and the
  // notice otherwise ("Unlock in level 17", ...).
  static bool valuePackUnlocked(int pack, int maxLevel);
  static const char* valuePackNotice(int pack);
  // Whether a prop of the props page (its button 1 to 7) may be bought.
  static bool propUnlocked(int button, int maxLevel);

  engine::Size visibleSize;
  engine::Node* panel = nullptr;           // "box_bg"
  engine::ui::Button* valueTab = nullptr;  // "supperBtn"
  engine::ui::Button* propsTab = nullptr;  // "propBtn"
  engine::ui::Button* goldTab = nullptr;   // "goldBtn"
  int currentTab = ValueTab;

 protected:
  ShopLayer() = default;

 private:
  engine::ui::Button* tabButton(int tab) const;
  engine::Node* page(int tab) const;
  void chooseTab(int tab);
  void playPageAnimation(int tab);
  void showUnlocks();
  void wireValuePage();
  void wirePropsPage();
  void wireGoldPage();
  void showLockedNotice(const char* text);
  void close();

  engine::ui::LayoutRoot* root_ = nullptr;
  bool closing_ = false;  // its closing timeline runs
};
