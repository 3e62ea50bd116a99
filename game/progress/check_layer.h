#pragma once
// The daily check-in: a seven-day board of rewards. Consecutive days walk
// along it; a missed day, or a finished week, starts again at day 1. One
// second after it opens, today's reward (if not yet claimed) is claimed by
// itself: a halo shows the reward, then the day gets its stamp. A video
// button gives 5 gold more.
//
//   map->addChild(CheckLayer::create(), 100, CheckLayer::kTag);   // from its button
//   if (CheckLayer::shouldPopUp()) { map->addChild(CheckLayer::create(), 1000); CheckLayer::notePoppedUp(); }
//
// Buttons: "Button_3" closes, "adBtn" asks for the video. Main thread only.

#include "engine/core/layer.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_loader.h"
#include "game/progress/economy_goods.h"

class CheckLayer : public engine::Layer {
 public:
  static constexpr int kTag = 10006;         // on the map layer, from its button
  static constexpr int kPopUpZOrder = 1000;  // when the map opens it by itself
  static constexpr int kDays = 7;

  static CheckLayer* create();
  bool init() override;
  void onExit() override;

  void initData();  // the streak test
  void initUi();    // the board and its buttons
  // The reward show of board index 0 to 6; getReward(index) at its end.
  void addBlockLayer(int index);
  // Adds the day's reward to the inventory, plays the gold sound, saves.
  void getReward(int index);
  void hasVideo(int code);
  void videoResult();

  // The map's rule for opening the check-in by itself: today is unclaimed,
  // it has not popped up in this run ("showDayLoad") and "maxlevel" > 5.
  static bool shouldPopUp();
  // The map opened it by itself: not again in this run.
  static void notePoppedUp();
  // The reward of board index 0 to 6.
  static const Goods& dayReward(int index);

  engine::Size visibleSize;
  engine::Node* panel = nullptr;              // "check_bg"
  bool alreadyClaimed = false;                // today had been claimed before this opening
  int serialDay = 0;                          // days of the streak already claimed, after the streak test
  engine::Node* todayNode = nullptr;          // "day%d" of the day claimed (or the next one)
  bool claimedNow = false;                    // the claim happened during this opening
  engine::ui::Button* videoButton = nullptr;  // "adBtn"

 protected:
  CheckLayer() = default;

 private:
  void claimToday();
  void startVideoButtonDance();
  void close();
  bool closing_ = false;  // its closing timeline runs

  engine::ui::LayoutRoot* root_ = nullptr;
  int pendingReward_ = -1;  // a claimed day whose reward show has not ended yet
};
