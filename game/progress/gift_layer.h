#pragma once
// The one-time gift pack, bought with money: 100 gold and a potions. Once
// bought ("FirstBuySuperSell") the map no longer offers it. The goods are
// credited by the bridge when the host says bought, even if the dialog has
// closed by then; the dialog shows the gift and leaves.
//
//   map->addChild(GiftLayer::create(), 100, GiftLayer::kTag);
//
// Buttons: "Button_close", "buyBtn1", "buyBtn2". Main thread only.

#include "engine/core/layer.h"
#include "engine/ui/layout_loader.h"

class GiftLayer : public engine::Layer {
 public:
  static constexpr int kTag = 10007;
  static constexpr int kMapButtonTag = 20007;  // the map's gift button

  static GiftLayer* create();
  bool init() override;

  // The purchase the host reported (the goods are already credited).
  void buySuccessCallBack(int index, int result);

 protected:
  GiftLayer() = default;

 private:
  void buy(engine::Node* button, bool hideClose);
  void leave();

  engine::ui::LayoutRoot* root_ = nullptr;
  engine::Node* panel_ = nullptr;
  engine::Node* light_ = nullptr;
  engine::Node* closeButton_ = nullptr;
};
