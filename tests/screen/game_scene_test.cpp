// The play screen: its settings menu and the back key, the music and sound
// switches, the start of a level, the heads-up display's scales, and the
// hand-over of a won level.
#include <sys/stat.h>
#include <algorithm>

#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/res/label.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/menu.h"
#include "game/app/audio_system.h"
#include "game/board/game_scene.h"
#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/settings.h"
#include "tests/screen/screen_fixture.h"

using namespace engine;

namespace {

// Gives the file name of a sprite's texture without its folders, so "a/b.png" becomes "b.png" and
// a name without a slash is returned whole. A null node, a node that is not a sprite and a sprite
// without a texture all give an empty string, which fails a comparison instead of crashing.
std::string pictureOf(Node* image) {
  auto* sprite = dynamic_cast<Sprite*>(image);
  if (!sprite || !sprite->getTexture()) return "";
  const std::string& name = sprite->getTexture()->name;
  const std::size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string normalPicture(ui::MenuItemImage* item) { return pictureOf(item->getNormalImage()); }
std::string pressedPicture(ui::MenuItemImage* item) { return pictureOf(item->getSelectedImage()); }

// Gives an empty string when no scene is running.
std::string runningScene() {
  Scene* scene = Director::getInstance()->getRunningScene();
  return scene ? scene->getName() : "";
}

using PlayScreen = ScreenTest;

// Follows one full opening and closing of the menu, with the animation, the dimming layer, the
// analytics and the click sound.
TEST_F(PlayScreen, BackKeyOpensAndClosesTheMenu) {
  writeSetting(SaveKey::MaxLevel, 5);  // analytics of pauses are sent from level 5 on
  GameScene* screen = open(kLiveBoard);
  passBanner();  // the banner takes the back key while it stands
  // Events and sounds from opening the level are dropped, because the checks below compare whole
  // lists.
  takeEvents();
  takeSounds();
  // The folded buttons all sit on the settings button, so its position is where they rise from and
  // return to.
  const Vec2 home = screen->settingsButton->getPosition();

  backKey();
  EXPECT_TRUE(screen->settingsOpen);
  // A quarter of a second is enough for the menu to unfold; before that, scales and positions
  // would be somewhere in between.
  advance(0.25);
  EXPECT_FLOAT_EQ(screen->settingsBar->getScale(), 1.f);
  // The order has to match GameScene::kMenuRise, which is read with the same index.
  const ui::MenuItemImage* rising[4] = {screen->musicButton, screen->soundButton, screen->helpButton,
                                        screen->exitButton};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(rising[i]->getScale(), 1.f) << i;
    EXPECT_FLOAT_EQ(rising[i]->getPositionY(), home.y + GameScene::kMenuRise[i]) << i;
  }
  ASSERT_NE(screen->dimLayer, nullptr);
  EXPECT_TRUE(screen->dimLayer->isVisible());
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"Pause=visible"});
  EXPECT_EQ(takeSounds(), std::vector<std::string>{"Btn_click.mp3"});

  backKey();
  EXPECT_FALSE(screen->settingsOpen);
  advance(0.25);
  EXPECT_FLOAT_EQ(screen->settingsBar->getScale(), GameScene::kFoldedScale);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rising[i]->getPosition(), home) << i;
  EXPECT_FALSE(screen->dimLayer->isVisible());
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"Pause=gone"});
}

TEST_F(PlayScreen, PausesAreNotReportedForNewPlayers) {
  GameScene* screen = open(kLiveBoard);  // "maxlevel" 1
  passBanner();
  backKey();
  EXPECT_TRUE(screen->settingsOpen);
  EXPECT_TRUE(takeEvents().empty());
}

// Opens with one control and closes with the other, which works only if both switch the same
// state.
TEST_F(PlayScreen, TheSettingsButtonAndTheBackKeyDoTheSame) {
  GameScene* screen = open(kLiveBoard);
  passBanner();
  tap(screen->settingsButton->getPosition());
  EXPECT_TRUE(screen->settingsOpen);
  backKey();
  EXPECT_FALSE(screen->settingsOpen);
  tap(screen->settingsButton->getPosition());
  EXPECT_TRUE(screen->settingsOpen);
}

TEST_F(PlayScreen, ATouchOnTheBoardWhileTheMenuIsOpenOnlyClosesIt) {
  GameScene* screen = open(kLiveBoard);
  passBanner();
  backKey();
  advance(0.25);
  // A point inside the cell at row 1, column 1, the same cell that the second touch is expected to
  // select.
  const Vec2 cell = screen->playField->getPoint(1, 1);
  // Began and ended are sent separately, so that the state can be read while the finger is still
  // down.
  Director::getInstance()->getEventDispatcher()->injectTouchBegan(0, cell);
  EXPECT_FALSE(screen->settingsOpen);
  // A selected row of -1 means that no cell is selected.
  EXPECT_EQ(screen->boardTouch.selectedRow, -1);
  EXPECT_FALSE(screen->boardTouch.pressed);
  // The touch has to end before the next one with the same id 0 can begin.
  Director::getInstance()->getEventDispatcher()->injectTouchEnded(0, cell);

  // With the menu closed the same touch selects the vegetable.
  Director::getInstance()->getEventDispatcher()->injectTouchBegan(0, cell);
  EXPECT_TRUE(screen->boardTouch.pressed);
  EXPECT_EQ(screen->boardTouch.selectedRow, 1);
  EXPECT_EQ(screen->boardTouch.selectedCol, 1);
}

// The bonus sequence closes an open menu and disables the controls at once; the fading of the
// buttons takes until the hand-over time has passed.
TEST_F(PlayScreen, AfterTheBonusSequenceBeginsTheControlsAreDead) {
  writeSetting(SaveKey::MaxLevel, 5);
  GameScene* screen = open(kLiveBoard);
  passBanner();
  backKey();  // the menu is open when the level is won
  takeEvents();
  screen->MasjingAction();
  EXPECT_FALSE(screen->controlsEnabled);
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"Pause=gone"});

  // The extra 0.1 s puts the check safely past the end of the fades.
  advance(GameScene::kHandOverSeconds + 0.1);
  EXPECT_EQ(screen->winBackdrop->getOpacity(), 255);
  EXPECT_EQ(screen->settingsButton->getOpacity(), 0);
  EXPECT_EQ(screen->dimLayer->getOpacity(), 0);

  takeSounds();
  // The menu's state is remembered, because the point is that the back key changes nothing,
  // whichever state it was in.
  const bool open = screen->settingsOpen;
  backKey();
  // The callbacks are called directly, past the touch handling, so they have to refuse by
  // themselves while the controls are disabled.
  screen->menuMusicControlCallBack();
  screen->menuExitCallback();
  advance(0.1);
  EXPECT_EQ(screen->settingsOpen, open);
  EXPECT_TRUE(readSetting(SaveKey::Music));
  // A working exit button would have brought up InterFaceScene by now.
  EXPECT_EQ(runningScene(), "GameScene");
  // Bonus time plays its own sounds; no button answers.
  const std::vector<std::string> sounds = takeSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Btn_click.mp3"), 0);
}

// Switches both off, leaves for the level map, starts another level and finds them still off. The
// switches live in three places that have to agree: the AudioSystem flags, the saved settings and
// the pictures on the buttons.
TEST_F(PlayScreen, MusicAndSoundStayOffAcrossLevels) {
  GameScene* screen = open(kLiveBoard);
  EXPECT_EQ(normalPicture(screen->musicButton), "main_music01.png");
  EXPECT_EQ(normalPicture(screen->soundButton), "main_sound1.png");

  screen->menuMusicControlCallBack();
  screen->menuSoundControlCallback();
  EXPECT_FALSE(AudioSystem::music);
  EXPECT_FALSE(AudioSystem::sound);
  EXPECT_FALSE(readSetting(SaveKey::Music));
  EXPECT_FALSE(readSetting(SaveKey::Sound));
  EXPECT_EQ(normalPicture(screen->musicButton), "main_music02.png");
  // The pressed picture shows the state that a press would lead to, so the two pictures trade
  // places when the switch changes.
  EXPECT_EQ(pressedPicture(screen->musicButton), "main_music01.png");
  EXPECT_EQ(normalPicture(screen->soundButton), "main_sound2.png");
  EXPECT_EQ(pressedPicture(screen->soundButton), "main_sound1.png");

  // Leave the level for the level map.
  screen->menuExitCallback();
  EXPECT_FALSE(screen->controlsEnabled);
  advance(0.1);
  EXPECT_EQ(runningScene(), "InterFaceScene");
  EXPECT_EQ(GameScene::mySelf, nullptr);
  EXPECT_EQ(GameScene::m_tool_index, -1);

  // startLevel returns an empty string on success and a text describing the fault otherwise.
  ASSERT_EQ(GameScene::startLevel(2), "");
  advance(0.1);
  GameScene* next = GameScene::mySelf;
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->musicOn);
  EXPECT_FALSE(next->soundOn);
  // A screen created with music off shows music02.png, while switching it off on a running screen
  // shows main_music02.png. The sound button uses the same picture in both situations.
  EXPECT_EQ(normalPicture(next->musicButton), "music02.png");
  EXPECT_EQ(pressedPicture(next->musicButton), "main_music01.png");
  EXPECT_EQ(normalPicture(next->soundButton), "main_sound2.png");

  // And back on: the pictures and the key follow.
  next->menuMusicControlCallBack();
  EXPECT_TRUE(readSetting(SaveKey::Music));
  EXPECT_EQ(normalPicture(next->musicButton), "main_music01.png");
}

TEST_F(PlayScreen, TheMusicButtonRestartsTheGameMusicOnlyWhenOn) {
  std::vector<std::string> music;
  GameScene* screen = open(kLiveBoard);
  // Installed after the level has opened, so the music that the level itself starts is not in the
  // list.
  Audio::instance().setObserver([&music](const AudioEvent& e) {
    if (e.kind == AudioEvent::Kind::Music) music.push_back(e.file);
    if (e.kind == AudioEvent::Kind::StopMusic) music.push_back("stop");
  });
  screen->menuMusicControlCallBack();  // off
  screen->menuMusicControlCallBack();  // on
  // The whole list is compared: Game_bg.mp3 starts once, for the press that turns music on, and
  // comes last.
  EXPECT_EQ(music, (std::vector<std::string>{"stop", "stop", "Game_bg.mp3"}));
}

TEST_F(PlayScreen, ADeadStartBoardIsReshuffledBeforeTheFirstTouch) {
  GameScene* screen = open(kDeadBoard);
  // The reshuffle runs at once, behind a layer that takes the touches; a
  // line it happens to make is resolved before the board takes touches.
  auto isBlocked = [screen] {
    // The board is blocked in two ways, by ControlTouch being false or by a layer at z order 100,
    // and it counts as free only when neither holds.
    if (!KernelGame::ControlTouch) return true;
    for (Node* child : screen->getChildren())
      if (child->getLocalZOrder() == 100) return true;  // the reshuffle's touch blocker
    return false;
  };
  EXPECT_TRUE(isBlocked());
  // Waits up to 30 s, in steps of 0.1 s. Lines made by the reshuffle have to be cleared first, so
  // the time needed varies.
  for (int i = 0; i < 300 && isBlocked(); ++i) advance(0.1);
  ASSERT_FALSE(isBlocked());
  // validationBoxs returns 0 when a move exists, so zero is the good result here.
  EXPECT_EQ(screen->playField->validationBoxs(), 0) << "the board has a move";
  EXPECT_FALSE(screen->playField->ValidationAll(false)) << "and no line standing";
}

TEST_F(PlayScreen, TheStartingLevelIsReported) {
  // The levels are written without opening a screen, so that the start of level 3 is the only
  // event in the list.
  writeLevels(kLiveBoard);
  ASSERT_EQ(GameScene::startLevel(3), "");
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"start_level=3"});
  EXPECT_EQ(KernelGame::curr_Level, 3);
  EXPECT_EQ(KernelGame::Game_Moves, 20);  // the level record reached the play field
}

// A failed start has to be found before anything is replaced: the old screen stays and the current
// level is still 1.
TEST_F(PlayScreen, ALevelThatCannotBeStartedLeavesTheScreenAsItWas) {
  GameScene* screen = open(kLiveBoard);
  const std::string fault = GameScene::startLevel(121);  // beyond the level table
  EXPECT_NE(fault.find("121"), std::string::npos) << fault;
  // Lets a frame pass, so that a scene change requested by mistake would have taken place before
  // the check.
  advance(0.1);
  EXPECT_EQ(GameScene::mySelf, screen);
  EXPECT_EQ(KernelGame::curr_Level, 1);
}

TEST_F(PlayScreen, TheMovesLabelPulsesWhenTheMovesChange) {
  GameScene* screen = open(kLiveBoard);
  KernelGame* field = screen->playField;
  EXPECT_EQ(field->hud.movesLabel->getString(), "20");
  KernelGame::Game_Moves = 19;
  // Changing the counter alone does not touch the label; the call updates the text and starts the
  // pulse.
  field->RefreshMoveLab();
  EXPECT_EQ(field->hud.movesLabel->getString(), "19");
  advance(0.2);
  // The scale is 1.4 after 0.2 s and 1.2 after 0.4 s, with a small tolerance because it is reached
  // through an animation.
  EXPECT_NEAR(field->hud.movesLabel->getScale(), 1.4f, 1e-4);
  advance(0.2);
  EXPECT_NEAR(field->hud.movesLabel->getScale(), 1.2f, 1e-4);
}

TEST_F(PlayScreen, TheGoldLabelFollowsTheInventory) {
  GameScene* screen = open(kLiveBoard);
  EXPECT_EQ(screen->playField->hud.goldLabel->getString(), "100");
  GoldPropSystem::getInstance()->goldCount = 345;
  // A single frame is enough, since the label is brought up to date every frame and needs no
  // refresh call, unlike the moves label.
  advance(1.0 / 60);
  EXPECT_EQ(screen->playField->hud.goldLabel->getString(), "345");
  // The inventory is a singleton that outlives the test, so it is reloaded to get rid of the 345.
  GoldPropSystem::getInstance()->LoadGoldPropSystemData();
}

// A panel layout without the labels' backings still gives the labels a home
// in the tree: the per-frame update reads them every frame.
TEST_F(PlayScreen, LabelsStayInTheTreeWhenThePanelLacksTheirBackings) {
  mkdir((dir_ + "/csb").c_str(), 0700);
  // Creates an empty layout file in the test's own folder to stand in for the panel. The temporary
  // stream is closed at the end of the statement, before the screen is opened.
  std::ofstream(dir_ + "/csb/KG_left_top.csb") << "";
  GameScene* screen = open(kLiveBoard);
  ASSERT_NE(screen->playField->hud.goldLabel, nullptr);
  // Having a parent is what matters: a label outside the tree would not be kept alive for the
  // update that uses it every frame.
  EXPECT_NE(screen->playField->hud.goldLabel->getParent(), nullptr);
  EXPECT_NE(screen->playField->hud.levelLabel->getParent(), nullptr);
  GoldPropSystem::getInstance()->goldCount = 345;
  advance(0.5);
  EXPECT_EQ(screen->playField->hud.goldLabel->getString(), "345");
  GoldPropSystem::getInstance()->LoadGoldPropSystemData();
}

// A window size with the visible width and the two scales expected from it.
struct Width {
  float frameWidth, frameHeight;
  float visibleWidth;
  float bandScale, backgroundScale;
};

class PlayScreenWidths : public ScreenTest, public ::testing::WithParamInterface<Width> {};

TEST_P(PlayScreenWidths, BandAndBackgroundScaleWithTheVisibleWidth) {
  const Width& w = GetParam();
  setVisibleSize(w.frameWidth, w.frameHeight);
  GameScene* screen = open(kLiveBoard);
  // Fatal, because the expected scales mean something only if the window gave this visible width.
  ASSERT_FLOAT_EQ(Director::getInstance()->getVisibleSize().width, w.visibleWidth);
  KernelGame* field = screen->playField;
  EXPECT_FLOAT_EQ(field->hud.toolBand->getScaleX(), w.bandScale);
  EXPECT_FLOAT_EQ(field->hud.toolBand->getScaleY(), 1.f);  // wider, never taller
  // The background scale is the visible width divided by 800, so 1200 gives 1.5. The band follows
  // a different rule: it stays at 1 up to 1200 and is the width divided by 1200 beyond that.
  EXPECT_FLOAT_EQ(field->hud.background->getScale(), w.backgroundScale);
  EXPECT_FLOAT_EQ(field->hud.toolBand->getPositionX(), w.visibleWidth / 2);
  // The menu keeps to the lower right corner.
  EXPECT_FLOAT_EQ(screen->settingsButton->getPositionX(), w.visibleWidth - 100);
}

// In the last case the height of 640 is half the design height of 1280, so the width of 800 counts
// double and gives a visible width of 1600.
INSTANTIATE_TEST_SUITE_P(Screens, PlayScreenWidths,
                         ::testing::Values(Width{800, 1280, 800, 1.f, 1.f},
                                           Width{1200, 1280, 1200, 1.f, 1.5f},  // at 1200 not yet stretched
                                           Width{1600, 1280, 1600, 1600.f / 1200, 2.f},
                                           Width{800, 640, 1600, 1600.f / 1200, 2.f}));

}  // namespace

namespace {

// The next level's play screen is built while the old one still runs; the
// old one going must leave the new level's board and targets alone.
TEST_F(PlayScreen, ALevelThatFollowsAnotherKeepsItsBoardAndTargets) {
  open(kLiveBoard);
  ASSERT_EQ(GameScene::startLevel(2), "");
  GameScene* next = GameScene::mySelf;
  advance(0.1);  // the old screen is replaced and destroyed
  // The old screen's destruction may clear the shared pointers only while they still refer to
  // itself; here they already belong to the new level.
  EXPECT_EQ(GameScene::mySelf, next);
  EXPECT_EQ(KernelGame::MyKernelGame, next->playField);
  // The targets are static as well, so clearing them along with the old screen would empty the new
  // level's list.
  ASSERT_EQ(KernelGame::MycollectTag.size(), 1u);
  EXPECT_EQ(KernelGame::MycollectTag[0][1], 99);
  int pieces = 0;
  // Adds one for each cell that holds a piece; 25 means that none was removed together with the
  // old board.
  for (int r = 0; r < KernelGame::Row_InMap; ++r)
    for (int c = 0; c < KernelGame::Col_InMap; ++c) pieces += KernelGame::getPepperItem(r, c) != nullptr;
  EXPECT_EQ(pieces, 25);
}

// A prop armed on one screen stays behind when the next level's screen takes over.
TEST_F(PlayScreen, ALevelThatFollowsAnotherStartsWithNoPropArmed) {
  open(kLiveBoard);
  GameScene::m_tool_index = 2;  // the glass jar, picked but not yet used
  ASSERT_EQ(GameScene::startLevel(2), "");
  // Checked before the clock moves, so startLevel itself has to disarm the prop; the second check
  // shows that the old screen's end does not bring it back.
  EXPECT_EQ(GameScene::m_tool_index, -1);
  advance(0.1);  // the old screen goes
  EXPECT_EQ(GameScene::m_tool_index, -1);
  EXPECT_FALSE(GameScene::mySelf->boardTouch.propArmed()) << "board touches swap again";
}

}  // namespace

namespace {

// Finds the first direct child with exactly this z order, or null. The shop is recognised by 10000
// and the help screen by 1000.
Node* childAtZ(Node* parent, int z) {
  for (Node* child : parent->getChildren())
    if (child->getLocalZOrder() == z) return child;
  return nullptr;
}

TEST_F(PlayScreen, TheGoldButtonOpensTheShopAndTheHelpButtonTheHelp) {
  writeSetting(SaveKey::MaxLevel, 5);
  GameScene* screen = open(kLiveBoard);
  passBanner();
  Node* goldAdd = ui::findNode(screen->playField->hud.leftTopPanel, "gold_addBtn");
  ASSERT_NE(goldAdd, nullptr);
  const Size size = goldAdd->getContentSize();
  // The button lies inside a panel, so its middle is converted to world coordinates for the tap.
  tap(goldAdd->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
  EXPECT_NE(childAtZ(screen, 10000), nullptr) << "the shop";
  EXPECT_EQ(takeSounds(), std::vector<std::string>{"Btn_click.mp3"});

  Node* shopClose = ui::findNode(childAtZ(screen, 10000), "Button_3");
  ASSERT_NE(shopClose, nullptr);
  const Size closeSize = shopClose->getContentSize();
  tap(shopClose->convertToWorldSpace(Vec2(closeSize.width / 2, closeSize.height / 2)));
  // The shop stays in the tree until its closing animation is over, and while it is there it
  // covers the settings button.
  advance(0.5);  // the shop's closing animation
  EXPECT_EQ(childAtZ(screen, 10000), nullptr) << "the shop closed";
  tap(screen->settingsButton->getPosition());
  advance(0.25);
  // Drops the event from opening the menu, so that the list below holds only what the help button
  // causes: it closes the menu as well.
  takeEvents();
  tap(screen->helpButton->getPosition());
  EXPECT_NE(childAtZ(screen, 1000), nullptr) << "the help screen";
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"Pause=gone"});
}

}  // namespace
