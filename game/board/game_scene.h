#pragma once
// GameScene: the play screen of one level. It takes the level's record from
// the level table, seeds the random source, starts the game music, builds the
// play field (KernelGame) with its heads-up display, and carries the settings
// menu (music, sound, help, leave) in the lower right corner. It routes the
// player's touches to the swap and to an armed tool, and answers the back key.
// At the end of a won level it fades its own controls out and hands over to
// the bonus sequence (MasjingAction).
//
// One play screen is live at a time (mySelf); it lives from the level start
// until the map or the next level replaces it (the next one is built before
// the old one goes, which then leaves the shared state alone).
//
//   std::string fault = GameScene::startLevel(7);   // "" when level 7 opened

#include <array>
#include <string>

#include "engine/core/event.h"
#include "engine/core/geometry.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "game/board/board_touch.h"

class KernelGame;
namespace engine::ui {
class Menu;
class MenuItemImage;
}  // namespace engine::ui

class GameScene : public engine::Layer {
 public:
  // A new scene holding a new play screen of KernelGame::curr_Level; null
  // (and one log line) when that level cannot be started.
  static engine::Scene* createScene();
  static GameScene* create();
  // Opens the play screen of `level` (run or replace the running scene).
  // A level that cannot be started is not: the returned text says why;
  // empty when the level opens.
  static std::string startLevel(int level);

  // The live play screen, null when none.
  static GameScene* mySelf;
  // The armed tool-bar slot, -1 when none.
  static int m_tool_index;

  bool init() override;
  ~GameScene() override;

  // The menu buttons. Each does nothing once the controls are disabled.
  void menuSettingCallBack();  // opens or closes the menu; also the back key
  void menuMusicControlCallBack();
  void menuSoundControlCallback();
  void menuFacebookCallback();  // the help screen
  void menuExitCallback();      // leaves the level for the level map

  // Board touches, one at a time.
  bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
  void onTouchesMoved(engine::Touch* touch, engine::Event* event);
  void onTouchesEnded(engine::Touch* touch, engine::Event* event);

  // Start of the bonus sequence of a won level: fades the menu out, the
  // backdrop in, and 2 s later runs KernelGame::ShowGameWin_MoveReward.
  void MasjingAction();

  // Menu movement in seconds and the rise of each unfolded button (music,
  // sound, help, leave), in points.
  static constexpr float kMenuSeconds = 0.2f;
  static constexpr float kMenuRise[4] = {105.f, 210.f, 315.f, 420.f};
  static constexpr float kFoldedScale = 0.1f;
  static constexpr float kHandOverSeconds = 2.f;

  KernelGame* playField = nullptr;
  bool controlsEnabled = true;
  bool settingsOpen = false;
  bool musicOn = true;
  bool soundOn = true;
  engine::Sprite* settingsBar = nullptr;
  engine::ui::MenuItemImage* settingsButton = nullptr;
  engine::ui::MenuItemImage* musicButton = nullptr;
  engine::ui::MenuItemImage* soundButton = nullptr;
  engine::ui::MenuItemImage* helpButton = nullptr;
  engine::ui::MenuItemImage* exitButton = nullptr;
  engine::LayerColor* dimLayer = nullptr;
  engine::Sprite* winBackdrop = nullptr;

  engine::ui::Menu* settingsMenu = nullptr;  // the settings button's own menu
  engine::ui::Menu* foldingMenu = nullptr;   // music, sound, help and leave

  // The drag state of a swap (touch start, selected and target cells,
  // pressed) and the rules that turn touches into swaps.
  BoardTouch boardTouch;

 protected:
  GameScene();

 private:
  void buildSettingsMenu();
  void setMenuOpen(bool open);
  void takeTouchesUnderDim();
  void sendPauseEvent(bool visible);
  std::array<engine::ui::MenuItemImage*, 4> foldingButtons() const;
};
