#pragma once
// GameStartLayer: the level start dialog, opened on the level map for one
// level. It shows the level number, the best score and stars of that level,
// five prop slots (hammer and magic wand to buy, potions, bomb and mana
// cross to take into the level), a close and a play button.
//
//   KernelGame::curr_Level = 12;
//   mapScene->addChild(GameStartLayer::create(12), GameStartLayer::kZOrder, GameStartLayer::kTag);
//
// Playing costs one life unless the unlimited-lives period runs; with no
// life left the lives dialog opens instead. The selected boosters are taken
// from the inventory and handed to the board, then the play screen
// replaces the map. A tap on the hammer or wand slot only opens its buy-one
// dialog: nothing is taken from the inventory for it.
//
// On level 21, 22 and 23, until the player has used that booster once, the
// play and close buttons are hidden and a bubble points at the booster;
// tapping it shows play again and the slot stays as chosen.
//
// The dialog takes every touch while it is up. The map's back key removes
// it by its tag (together with its dimmed background, its child).
#include <array>

#include "engine/core/geometry.h"
#include "engine/core/layer.h"

namespace engine {
class Node;
namespace ui {
class Button;
class LayoutRoot;
class Widget;
}  // namespace ui
}  // namespace engine

class GameStartLayer : public engine::Layer {
 public:
  static constexpr int kTag = 10000;
  static constexpr int kZOrder = 100;
  static constexpr int kBuyLifeTag = 10002;
  static constexpr int kSlots = 5;
  static constexpr int kHintTag = 57000;      // the first-use bubble on a booster slot
  static constexpr float kGlowAfter = 1.25f;  // seconds before frames 30-31 play

  static GameStartLayer* create(int level);
  bool init() override;
  void onExit() override;

  // Shows slot `slot` (0-based) unlocked when "maxlevel" >= level: its
  // lock hides, its picture, background and frame button show.
  void unLock(int level, int slot);
  // The start sequence after a successful tap on play.
  void ReplaceScene();

  // The taps, as the widgets deliver them (tests call them too).
  void slotTapped(int slot);  // 0-based
  void closeTapped();
  void playTapped();

  int level = 0;
  engine::Size visibleSize;
  // Potions, bomb and mana cross chosen in this dialog.
  std::array<bool, 3> boosterSelected{};

  engine::ui::LayoutRoot* layout = nullptr;
  engine::Node* panel = nullptr;  // "start_bg"
  engine::ui::Button* closeButton = nullptr;
  engine::ui::Button* playButton = nullptr;
  struct Slot {
    engine::ui::Widget* picture = nullptr;  // "img%d"
    engine::ui::Button* frame = nullptr;    // "Btn%d"
    engine::Node* background = nullptr;     // "bg%d"
    engine::Node* lock = nullptr;           // "lockt%d"
  };
  std::array<Slot, kSlots> slots{};

 protected:
  explicit GameStartLayer(int forLevel) : level(forLevel) {}

 private:
  void openTimeline();
  void addLabels();
  void findSlots();
  void greetNewPlayer();
  void showBoosterHint();
  void installTapHandlers();
  void dropStars();
  void swallowAllTouches();
  void boosterTapped(int booster);
  void setSlotsTouchable(bool on);
  bool leftOnce_ = false;
};
