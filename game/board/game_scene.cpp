// The play screen: building it, the settings menu, the touches and the bonus
// hand-over of a won level.
#include "game/board/game_scene.h"

#include <string>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/wall_clock.h"
#include "engine/ui/menu.h"
#include "engine/ui/widget.h"
#include "game/app/audio_system.h"
#include "game/app/interface_scene.h"
#include "game/board/kernel_game.h"
#include "game/board/level_open.h"
#include "game/board/play_tags.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/settings.h"
#include "game/tutorial/help.h"

using namespace engine;

// Set by the constructor and cleared by the destructor of the screen it still points to, so while
// one level replaces another it already names the new screen.
GameScene* GameScene::mySelf = nullptr;
int GameScene::m_tool_index = -1;

namespace {

// Pictures of the settings menu.
const char* const kBarPicture = "main_SettingBar.png";
const char* const kSettingsPicture = "main_Setting.png";
const char* const kMusicOn = "main_music01.png";
const char* const kMusicOff = "main_music02.png";
const char* const kMusicOffAtStart = "music02.png";  // the off picture when the screen opens
const char* const kSoundOn = "main_sound1.png";
const char* const kSoundOff = "main_sound2.png";
const char* const kHelpPicture = "main_help.png";
const char* const kExitPicture = "main_exit.png";
const char* const kWinBackdrop = "imgs/mengban1_1.png";

// Drawing order on the play screen.
constexpr int kBackdropZ = 2;
// The dim shares the play field's number and is added later, when the menu first opens. It has to
// cover the field yet stay below the menu at 29 and the settings button at 30.
constexpr int kPlayFieldZ = 28;
constexpr int kDimZ = 28;
constexpr int kMenuZ = 29;
constexpr int kSettingsButtonZ = 30;
constexpr int kHelpZ = 1000;

// Where the folded menu stands, from the right and the bottom of the screen.
constexpr float kMenuFromRight = 100.f;
constexpr float kMenuButtonY = 75.f;
constexpr float kMenuBarY = 45.f;

// Tags of the menu's own actions, so a new open or close replaces a running one.

}  // namespace

// Works on curr_Level, so the caller sets that first. The level is checked here even when
// startLevel has just done so, because this function can also be called directly. Null comes back
// for a refused level, which is logged, or when the screen's own init fails.
Scene* GameScene::createScene() {
  const KernelGame::MapKeptForOpen oneRead;
  const std::string fault = KernelGame::checkLevel(KernelGame::curr_Level);
  if (!fault.empty()) {
    log::error("%s", fault.c_str());
    return nullptr;
  }
  Scene* scene = Scene::create();
  scene->setName("GameScene");
  GameScene* screen = GameScene::create();
  if (!screen) return nullptr;
  scene->addChild(screen);
  return scene;
}

std::string GameScene::startLevel(int level) {
  // Held until the function returns, so it spans both the check here and the building of the
  // screen in createScene.
  const KernelGame::MapKeptForOpen oneRead;
  const std::string fault = KernelGame::checkLevel(level);
  if (!fault.empty()) return fault;
  // Changed only after the check has passed: a refused level leaves the current number as it was.
  // It must precede createScene, which checks this number and whose GameScene constructor takes
  // the level record by it.
  KernelGame::curr_Level = level;
  Scene* scene = createScene();
  if (!scene)
    return KernelGame::mapFileName(level) + ": level " + std::to_string(level) + ": the play screen could not be built";
  Director* director = Director::getInstance();
  // The first scene of a run has nothing to replace and must be started instead.
  if (director->getRunningScene())
    director->replaceScene(scene);
  else
    director->runWithScene(scene);
  return "";
}

GameScene* GameScene::create() {
  // The constructor has already set mySelf when init runs. If init fails, release drops the only
  // reference, and the destructor then clears mySelf so that it does not point to a dead screen.
  auto* screen = new GameScene();
  if (!screen->init()) {
    screen->release();
    return nullptr;
  }
  screen->autorelease();
  return screen;
}

GameScene::GameScene() {
  // Taken before init runs, because init builds the play field for this same level.
  KernelGame::takeLevelRecord(KernelGame::curr_Level);
  mySelf = this;
  // A new screen starts with no prop armed, even when it replaces a screen
  // on which one was (that screen goes after this one is built).
  m_tool_index = -1;
}

GameScene::~GameScene() {
  // The next level's screen is built before this one goes: leave its state alone.
  if (mySelf != this) return;
  mySelf = nullptr;
  m_tool_index = -1;
}

// Builds the screen from back to front and starts play last. False from the base layer or a
// missing play field makes create() drop the whole screen.
bool GameScene::init() {
  if (!Layer::init()) return false;
  const Size visible = Director::getInstance()->getVisibleSize();

  // 1. The level starts.
  SDKUtil::getInstance()->addUserEvent("start_level", std::to_string(KernelGame::curr_Level));

  // 2. Controls on, the random source seeded with the time, the game music.
  controlsEnabled = true;
  // Seeded before the play field is created, so whatever the field draws while it is being built
  // already follows the new seed.
  seedRandomWithTime();
  AudioSystem::PlayMusic_Game();

  // 3. The backdrop of the bonus sequence, invisible until then.
  winBackdrop = Sprite::create(kWinBackdrop);
  winBackdrop->setPosition(visible.width / 2, visible.height / 2);
  winBackdrop->setScale(2.f);
  // Fully transparent rather than hidden, so that MasjingAction can bring it in with a plain fade
  // to 255.
  winBackdrop->setOpacity(0);
  addChild(winBackdrop, kBackdropZ);

  // 4. The settings menu in the lower right corner.
  buildSettingsMenu();

  // 5. The play field; a board that starts without a move is reshuffled.
  PlayScreenHooks hooks;
  // Nodes shown through this hook become siblings of the play field, so their z is compared with
  // the screen's own numbers (field 28, menu 29), not with those inside the field.
  hooks.show = [this](Node* node, int z) { addChild(node, z); };
  hooks.backKey = [this] { menuSettingCallBack(); };
  hooks.bonusHandOver = [this] { MasjingAction(); };
  playField = KernelGame::create(std::move(hooks));
  if (!playField) return false;
  playField->setPosition(0, 0);
  addChild(playField, kPlayFieldZ);

  // 6. Board touches, one at a time; the input lock is cleared.
  boardTouch.closeSettings = [this] { menuSettingCallBack(); };
  // Reads the static slot on each call instead of keeping a copy, so arming a tool or putting it
  // down takes effect at the next touch. Slot 0 counts as armed; only a negative value means none.
  boardTouch.propArmed = [] { return m_tool_index >= 0; };
  boardTouch.usePropAt = [this](Vec2 point) { playField->useToolAt(point); };
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchesBegan(t, e); };
  listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchesMoved(t, e); };
  listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchesEnded(t, e); };
  // A cancelled touch takes the same path as a lifted finger, so boardTouch hears of the end of a
  // touch in both cases.
  listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchesEnded(t, e); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  // Comes last: the hooks, the menu and the touch listener are in place before play starts.
  startPlayField(playField);
  return true;
}

// Builds the menu in its folded state, matching settingsOpen = false: bar and buttons at a tenth
// of their size, with the four buttons stacked on the settings button's position.
void GameScene::buildSettingsMenu() {
  const Size visible = Director::getInstance()->getVisibleSize();
  const Vec2 home(visible.width - kMenuFromRight, kMenuButtonY);
  musicOn = readSetting(SaveKey::Music);
  soundOn = readSetting(SaveKey::Sound);

  settingsBar = Sprite::create(kBarPicture);
  // Anchored at the bottom edge, so scaling makes the bar grow upwards from y = 45 instead of
  // spreading both ways from its middle.
  settingsBar->setAnchorPoint(Vec2(0.5f, 0.f));
  settingsBar->setPosition(visible.width - kMenuFromRight, kMenuBarY);
  settingsBar->setScale(kFoldedScale);
  addChild(settingsBar, kMenuZ);

  // The four folding buttons share one menu under the settings button's own.
  using ui::MenuItem;
  using ui::MenuItemImage;
  // The pressed picture is that of the opposite state, a preview of what the tap will bring: with
  // music on, main_music01.png at rest and main_music02.png while pressed.
  musicButton = MenuItemImage::create(musicOn ? kMusicOn : kMusicOffAtStart, musicOn ? kMusicOff : kMusicOn,
                                      [this](MenuItem*) { menuMusicControlCallBack(); });
  soundButton = MenuItemImage::create(soundOn ? kSoundOn : kSoundOff, soundOn ? kSoundOff : kSoundOn,
                                      [this](MenuItem*) { menuSoundControlCallback(); });
  helpButton = MenuItemImage::create(kHelpPicture, kHelpPicture, [this](MenuItem*) { menuFacebookCallback(); });
  exitButton = MenuItemImage::create(kExitPicture, kExitPicture, [this](MenuItem*) { menuExitCallback(); });
  musicButton->setName("musicButton");
  soundButton->setName("soundButton");
  helpButton->setName("helpButton");
  exitButton->setName("exitButton");
  foldingMenu = ui::Menu::create({musicButton, soundButton, helpButton, exitButton});
  for (MenuItemImage* b : foldingButtons()) {
    b->setPosition(home);
    b->setScale(kFoldedScale);
  }
  addChild(foldingMenu, kMenuZ);

  settingsButton =
      MenuItemImage::create(kSettingsPicture, kSettingsPicture, [this](MenuItem*) { menuSettingCallBack(); });
  settingsButton->setName("settingsButton");
  settingsButton->setPosition(home);
  settingsMenu = ui::Menu::create({settingsButton});
  addChild(settingsMenu, kSettingsButtonZ);
}

// The order must match kMenuRise, since setMenuOpen pairs the two by index: music rises 105
// points, help 315.
std::array<ui::MenuItemImage*, 4> GameScene::foldingButtons() const {
  return {musicButton, soundButton, helpButton, exitButton};
}

// Shared by the settings button, the back key and a board touch that closes the menu, so the
// controlsEnabled test here stops all three at once.
void GameScene::menuSettingCallBack() {
  if (!controlsEnabled) return;
  AudioSystem::PlaySound_BtnClick();
  setMenuOpen(!settingsOpen);
}

// Starts the 0.2 s movement and switches the flags at once, without waiting for it to end. Targets
// are absolute, so a tap in mid-movement simply turns the buttons round from where they are.
void GameScene::setMenuOpen(bool open) {
  const Size visible = Director::getInstance()->getVisibleSize();
  const Vec2 home(visible.width - kMenuFromRight, kMenuButtonY);
  const float scale = open ? 1.f : kFoldedScale;

  settingsBar->stopAllActionsByTag(playTags::kMenuAction);
  Action* bar = ScaleTo::create(kMenuSeconds, scale);
  bar->setTag(playTags::kMenuAction);
  settingsBar->runAction(bar);

  const std::array<ui::MenuItemImage*, 4> buttons = foldingButtons();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    ui::MenuItemImage* b = buttons[i];
    b->stopAllActionsByTag(playTags::kMenuAction);
    // On a screen 800 wide home is (700, 75), so the open menu puts music at (700, 180) and leave
    // at (700, 495). Folding brings each back to home.
    const Vec2 target = open ? Vec2(home.x, home.y + kMenuRise[i]) : home;
    Action* move = Spawn::create(ScaleTo::create(kMenuSeconds, scale), MoveTo::create(kMenuSeconds, target));
    // The tag sits on the Spawn as a whole, so stopping by tag ends the scaling and the move
    // together.
    move->setTag(playTags::kMenuAction);
    b->runAction(move);
  }

  // Made on the first opening and kept afterwards; later calls only switch its visibility, so its
  // touch listener is registered once.
  if (open && !dimLayer) {
    dimLayer = LayerColor::create(Color4B(0, 0, 0, 180));
    dimLayer->setName("dimLayer");
    addChild(dimLayer, kDimZ);
    takeTouchesUnderDim();
  }
  if (dimLayer) dimLayer->setVisible(open);
  sendPauseEvent(open);
  settingsOpen = open;
  // boardTouch keeps its own copy of the flag and must change together with settingsOpen, or board
  // touches would follow the wrong state.
  boardTouch.settingsOpen = open;
}

void GameScene::takeTouchesUnderDim() {
  // While the menu is open everything under the dim (board, tool bar, top
  // panels) only closes it: the touch goes to the board's handler, which
  // does just that, and no button under the dim hears it.
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // The listener stays registered while the dim is hidden, so visibility is tested first: false
  // lets the touch pass on to the board and buttons. When the dim is visible onTouchesBegan
  // returns true and the touch is swallowed.
  listener->onTouchBegan = [this](Touch* t, Event* e) { return dimLayer->isVisible() && onTouchesBegan(t, e); };
  listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchesMoved(t, e); };
  listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchesEnded(t, e); };
  listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchesEnded(t, e); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, dimLayer);
}

void GameScene::sendPauseEvent(bool visible) {
  SDKUtil::getInstance()->addUserEvent("Pause", visible ? "visible" : "gone");
}

void GameScene::menuMusicControlCallBack() {
  if (!controlsEnabled) return;
  AudioSystem::PlaySound_BtnClick();
  musicOn = !musicOn;
  musicButton->setNormalPicture(musicOn ? kMusicOn : kMusicOff);
  musicButton->setSelectedPicture(musicOn ? kMusicOff : kMusicOn);
  // The flag is set before PlayMusic_Game, which is called for both states, so that call already
  // runs under the new setting.
  AudioSystem::music = musicOn;
  writeSetting(SaveKey::Music, musicOn);
  AudioSystem::PlayMusic_Game();
}

void GameScene::menuSoundControlCallback() {
  if (!controlsEnabled) return;
  // The click is requested before AudioSystem::sound changes, so it goes out under the old
  // setting.
  AudioSystem::PlaySound_BtnClick();
  soundOn = !soundOn;
  soundButton->setNormalPicture(soundOn ? kSoundOn : kSoundOff);
  soundButton->setSelectedPicture(soundOn ? kSoundOff : kSoundOn);
  AudioSystem::sound = soundOn;
  writeSetting(SaveKey::Sound, soundOn);
}

void GameScene::menuFacebookCallback() {
  if (!controlsEnabled) return;
  AudioSystem::PlaySound_BtnClick();
  addChild(Help::create(), kHelpZ);
  sendPauseEvent(false);
}

void GameScene::menuExitCallback() {
  if (!controlsEnabled) return;
  AudioSystem::PlaySound_BtnClick();
  Director::getInstance()->replaceScene(InterFaceScene::createScene());
  // Blocks a second tap or the back key from asking for another scene change while this screen is
  // still alive.
  controlsEnabled = false;
  sendPauseEvent(false);
}

bool GameScene::onTouchesBegan(Touch* touch, Event*) {
  boardTouch.began(touch->getLocation());
  // True claims the touch, so that its moves and its end are delivered to this screen as well.
  return true;
}

void GameScene::onTouchesMoved(Touch* touch, Event*) { boardTouch.moved(touch->getLocation()); }

void GameScene::onTouchesEnded(Touch* touch, Event*) { boardTouch.ended(touch->getLocation()); }

// Does nothing on a screen that has already been replaced. Otherwise it fades the controls and
// disables them for good, which also silences the back key, because that goes through
// menuSettingCallBack.
void GameScene::MasjingAction() {
  if (mySelf != this) return;
  winBackdrop->runAction(FadeTo::create(kHandOverSeconds, 255));
  settingsBar->runAction(FadeOut::create(kHandOverSeconds));
  settingsButton->runAction(FadeOut::create(kHandOverSeconds));
  for (ui::MenuItemImage* b : foldingButtons()) b->runAction(FadeOut::create(kHandOverSeconds));
  controlsEnabled = false;
  if (settingsOpen) {
    if (dimLayer) dimLayer->runAction(FadeOut::create(kHandOverSeconds));
    sendPauseEvent(false);
  }
  // The delay equals the fade time, so the reward starts once the backdrop is fully in. It runs as
  // an action of this screen, and playField is tested again when it fires.
  runAction(Sequence::create(DelayTime::create(kHandOverSeconds), CallFunc::create([this] {
                               if (playField) playField->ShowGameWin_MoveReward();
                             })));
}
