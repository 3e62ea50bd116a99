#pragma once
// Star rewards: twelve tiers, claimed one after the other, each unlocked
// once the total of best stars ("star") reaches its threshold. Claiming does
// not spend stars. The dialog shows the next tier's reward and the progress
// towards it; the claim button works only when the threshold is reached.
//
//   map->addChild(StarLayer::create(), 100, StarLayer::kTag);
//   starMarker->setVisible(StarLayer::nextTierReachable());
//
// Buttons: "star_close" closes, "starBtn" claims. Main thread only.

#include <string>

#include "engine/core/layer.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_loader.h"
#include "game/progress/economy_goods.h"

class StarLayer : public engine::Layer {
 public:
  static constexpr int kTag = 10003;
  static constexpr int kTiers = 12;

  struct Tier {
    int stars;  // total "star" needed
    Goods reward;
    const char* picture;    // in "targetImg"
    const char* countText;  // in "bfLabel1"
    const char* shown;      // while it is given
  };
  static const Tier& tier(int index);

  // The map's rules: the star button's marker shows while a tier is left
  // whose threshold "star" has reached; the map opens the dialog by itself
  // when that holds, today's check-in is claimed and "maxlevel" > 7.
  static bool nextTierReachable();
  static bool shouldPopUp();

  static StarLayer* create();
  bool init() override;
  void onExit() override;

  void initData();
  void initUi();
  void setGoods(int tier);
  void addBlockLayer(int tier);
  void getReward(int tier);

  engine::Size visibleSize;
  int thresholds[kTiers] = {};
  engine::Node* panel = nullptr;              // "star_bg"
  int tier_ = 0;                              // "lingquxingxignjige" - 1
  int stars = 0;                              // "star"
  engine::ui::Button* claimButton = nullptr;  // "starBtn"
  bool claimedNow = false;

 protected:
  StarLayer() = default;

 private:
  void showTier();
  void claim();
  void afterShow();
  void close();
  bool closing_ = false;  // its closing timeline runs

  engine::ui::LayoutRoot* root_ = nullptr;
};
