#pragma once
// InterFaceLayer: the level map's head-up layer - lives with their refill
// timer and gold (refreshed every 0.1 s), the side buttons (star rewards,
// the gift offer, the gold video, shop, backpack, daily check-in) and the
// settings column (help, music, sound). It answers the back key: one dialog
// closes per press, then the settings column, then the host hears "EXIT".
//
// Built by InterFaceScene::createScene() before the map itself, so an
// automatic star reward dialog here cancels the automatic level start.
//
// Button names (for the driver's `press`): map_lives, map_lives_plus,
// map_gold, map_gold_plus, map_stars, map_gift, map_video, map_shop,
// map_backpack, map_daily, map_settings, map_help, map_music, map_sound.

#include <string>

#include "engine/core/event.h"
#include "engine/core/geometry.h"
#include "engine/core/layer.h"

namespace engine {
class Label;
class LayerColor;
class Node;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

class InterFaceLayer : public engine::Layer {
 public:
  static constexpr float kRefreshSeconds = 0.1f;

  static InterFaceLayer* create();
  bool init() override;
  void onExit() override;

  // Lives, their timer and gold, from the life clock and the inventory.
  void updata(float dt);
  // The host's answer to "is a gold video available?" (1: yes).
  void hasVideo(int code);
  // The gold video was watched to the end: 5 gold fly to the gold label.
  void videoResult();
  void onKeyReleased(engine::KeyCode key, engine::Event* event);
  void MyBackPackClick();

  // The settings column opens or closes (the settings button, the dimmer).
  void toggleSettings();
  void closeSettings();

  engine::Label* livesLabel = nullptr;
  engine::Label* timerLabel = nullptr;
  engine::Label* goldLabel = nullptr;
  engine::Sprite* starBadge = nullptr;
  engine::Sprite* dailyBadge = nullptr;
  engine::Sprite* backpackBadge = nullptr;
  engine::ui::Button* helpButton = nullptr;
  engine::ui::Button* musicButton = nullptr;
  engine::ui::Button* soundButton = nullptr;
  engine::ui::Button* settingsButton = nullptr;
  engine::LayerColor* dimmer = nullptr;
  bool settingsOpen = false;
  bool musicOn = true;
  bool soundOn = true;

 protected:
  InterFaceLayer() = default;

 private:
  engine::ui::Button* sideButton(const std::string& name, const std::string& picture, float scale,
                                 void (InterFaceLayer::*tapped)());
  engine::Sprite* badge(engine::ui::Button* on, float inset, float scale);
  engine::Vec2 hudPanel(const std::string& name, engine::Vec2 centre, float plusX, void (InterFaceLayer::*tapped)());
  engine::Label* hudNumber(const std::string& name, engine::Vec2 at, int z);
  void buildPanels();
  void buildSideButtons();
  void buildSettings();
  void showStarBadge();
  void askForGoldVideo();

  void openStars();
  void openGift();
  void openLives();
  void openShop();
  void openShopGold();
  void openCheckIn();
  void playGoldVideo();
  void openHelp();
  void switchMusic();
  void switchSound();
  void moveSettingsColumn(bool up);
  bool closeOneDialog();
};
