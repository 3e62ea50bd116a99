#pragma once
// Buying one kind of prop for gold, in any quantity: 2 cost 10 gold less
// each, 3 or more 20 less each. Not enough gold opens the shop's gold page
// and charges nothing. The dialog stays open after a purchase.
//
//   dialog->addChild(ShopBuyGropLayer::create(21, 1.0f), 3);   // hammers, full price
//
// Buttons: "Button_3" closes, "addBtn" and "cutBtn" change the quantity,
// "buyBtn" buys, "btn1".."btn8" (the prop's page) replays its demonstration.
// Main thread only.

#include "engine/core/layer.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text.h"

class ShopBuyGropLayer : public engine::Layer {
 public:
  // propId 21 to 28; priceFactor scales the price (1.0 everywhere today).
  // Any other id builds an empty dialog that only closes.
  static ShopBuyGropLayer* create(int propId, float priceFactor);
  bool init() override;

  // The price of one at this quantity, and of all of them.
  static int pricePerItem(int unitPrice, int quantity);
  static int totalPrice(int unitPrice, int quantity, float priceFactor);

  void makePrice(int unitPrice);
  void makeShow(engine::Node* page, int demonstration, float enableDelay, float returnDelay);
  void goBuyGoldLayer();

  engine::Size visibleSize;
  engine::ui::LayoutRoot* root = nullptr;
  engine::Node* panel = nullptr;            // "sbgl_bg"
  engine::ui::Widget* propButtons[8] = {};  // "btn1".."btn8"
  engine::ui::Button* buyButton = nullptr;  // "buyBtn"
  engine::ui::Button* addButton = nullptr;  // "addBtn"
  engine::ui::Button* cutButton = nullptr;  // "cutBtn"
  float priceFactor = 1.f;
  int propId = 0;
  int quantity = 1;
  bool shown = false;

 protected:
  ShopBuyGropLayer() = default;

 private:
  void refreshLabels();
  void buy();
  void close();

  int unitPrice_ = 0;
  engine::ui::BitmapText* countLabel_ = nullptr;
  engine::ui::BitmapText* priceLabel_ = nullptr;
};
