#pragma once
// The lives dialog: full lives for 200 gold, two hours of unlimited lives
// (and full lives) for 500, a maximum of 10 lives for 1000 (offered until it
// is bought), and one life for a watched video. Short of gold, the shop opens
// on its gold page instead and nothing is charged.
//
//   mapLayer->addChild(BuyLifeLayer::create(), 0, BuyLifeLayer::kTag);
//
// Buttons: "buyBtn1", "buyBtn2", "buyBtn3", the video "WHT_VideoLifeBtu" and
// "Button_3" (close; also the back key). Main thread only.
#include "engine/core/layer.h"

namespace engine::ui {
class LayoutRoot;
class Widget;
}  // namespace engine::ui

class BuyLifeLayer : public engine::Layer {
 public:
  static constexpr int kTag = 10002;
  static constexpr int kShopTag = 10001;
  static constexpr int kShopZ = 100;
  static constexpr int kFullLivesPrice = 200;
  static constexpr int kTwoHoursPrice = 500;
  static constexpr int kTenLivesPrice = 1000;
  static constexpr int kTenLives = 10;

  static BuyLifeLayer* create();
  bool init() override;
  void onExit() override;

  // The host's answer whether a life video is available (0: it is not).
  void hasVideo(int code);
  // The life video was watched: one life more, up to the stored maximum.
  void videoResult();

  engine::ui::Widget* videoButton = nullptr;

 private:
  BuyLifeLayer() = default;
  void buy(int offer);
  void hideTenLivesOffer();
  void flyOffer(int offer);
  void close();

  engine::ui::LayoutRoot* root_ = nullptr;
  engine::Node* panel_ = nullptr;
  bool closing_ = false;
};
